// The WebEngine browser on its own: fresh page files, refresh event, zoom
// bounds, and what pages may do by themselves.
#include "gui/pages/browser_page.h"
#include "gui/pages/default_browser.h"
#include "gui/pages/pseudo_addresses.h"
#include "gui/pages/web_engine_browser.h"
#include "gui_test_support.h"
#include "net/local_server.h"
#include "support/table_cases.h"

#include <QSignalSpy>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QWidget>

#include <atomic>

namespace lanshan::gui::testing {
namespace {

// Fixture that shows one WebEngineBrowser inside an 800 by 600 host widget, with a program folder
// for the page files the tests write. Members are destroyed in reverse order, so browser_ and
// host_ go before folder_.
class BrowserTest : public ::testing::Test {
protected:
  // The host is shown only after the browser exists and its widget is sized. The key and mouse
  // tests below need a visible, sized view to deliver input to.
  void SetUp() override {
    host_.resize(800, 600);
    browser_ = new WebEngineBrowser(&host_, &host_);
    browser_->Widget()->resize(800, 600);
    host_.show();
  }

  // Writes the page, shows it and waits until its text is on the screen.
  bool ShowPage(const std::string& text) {
    // The text goes into a paragraph with id "text". ShowPage returns false instead of asserting,
    // so each caller decides how to fail with ASSERT_TRUE.
    const std::string path = WriteLinkPage(folder_, {"<p id=text>" + text + "</p>"});
    browser_->Navigate(QString::fromStdString(path));
    return WaitForBodyText(browser_->Page(), QString::fromStdString(text));
  }

  ProgramFolder folder_;
  QWidget host_;
  WebEngineBrowser* browser_ = nullptr;
};

TEST_F(BrowserTest, PageFileShowsItsCurrentContentEveryTime) {
  ASSERT_TRUE(ShowPage("第一版内容"));
  const QUrl first = browser_->Page()->url();
  EXPECT_TRUE(first.isLocalFile());
  // The page file is opened with a query that carries today's date as yyyy-MM-dd, so the address
  // of a page file is more than the bare path.
  EXPECT_TRUE(first.query().contains(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));

  // Rewritten within the same second: still the new text, never a kept copy.
  ASSERT_TRUE(ShowPage("第二版内容"));
  // The second ShowPage has already waited for the new text. This check also rules out both
  // versions being on screen together.
  EXPECT_FALSE(BodyText(browser_->Page()).contains(QStringLiteral("第一版内容")));

  // The browser's own refresh of a page file reads the file again too.
  WriteLinkPage(folder_, {"<p>第三版内容</p>"});
  // This is the browser's own refresh rather than a new Navigate, and it must still pick up the
  // file rewritten just above.
  browser_->Refresh();
  EXPECT_TRUE(WaitForBodyText(browser_->Page(), QStringLiteral("第三版内容")));
}

// Both the browser's Refresh and the engine's own Reload action must emit refreshRequested. The
// handler sets cancel each time so neither reload goes ahead, and a count of 2 shows that each
// path asked exactly once.
TEST_F(BrowserTest, ReloadAsksTheOwnerFirst) {
  ASSERT_TRUE(ShowPage("刷新前"));
  int asked = 0;
  // The lambda's context object is host_, so the connection ends with the fixture. It holds asked
  // by reference, which lives only for this test.
  QObject::connect(browser_, &Browser::refreshRequested, &host_, [&asked](bool* cancel) {
    ++asked;
    *cancel = true;
  });
  browser_->Refresh();
  browser_->Page()->triggerAction(QWebEnginePage::Reload);
  EXPECT_EQ(asked, 2);
}

TEST_F(BrowserTest, F5InThePageAsksTheOwnerFirst) {
  ASSERT_TRUE(ShowPage("按键"));
  host_.activateWindow();
  // Without an active window the key press has no focused widget to reach, so the test is skipped
  // rather than failed.
  if (!QTest::qWaitForWindowActive(&host_)) GTEST_SKIP() << "no window activation on this display";
  int asked = 0;
  QObject::connect(browser_, &Browser::refreshRequested, &host_, [&asked](bool* cancel) {
    ++asked;
    *cancel = true;
  });
  // The key is sent to the view's focus proxy when it has one, otherwise to the view itself.
  QWidget* target = browser_->View()->focusProxy() ? browser_->View()->focusProxy() : browser_->View();
  target->setFocus();
  QTest::keyClick(target, Qt::Key_F5);
  EXPECT_EQ(asked, 1);
}

// SetZoom clamps a percentage to 10..500: 5 becomes 10, 900 becomes 500, and 200 passes unchanged.
// 200 percent is then applied as a view zoomFactor of 2.0.
TEST_F(BrowserTest, ZoomStaysWithinTenToFiveHundred) {
  browser_->SetZoom(5);
  EXPECT_EQ(browser_->Zoom(), 10);
  browser_->SetZoom(900);
  EXPECT_EQ(browser_->Zoom(), 500);
  browser_->SetZoom(200);
  EXPECT_EQ(browser_->Zoom(), 200);
  EXPECT_DOUBLE_EQ(browser_->View()->zoomFactor(), 2.0);
  // Kept across pages.
  ASSERT_TRUE(ShowPage("缩放"));
  // The factor is still 2.0 after a new navigation, so the zoom belongs to the browser and is not
  // reset per page.
  EXPECT_DOUBLE_EQ(browser_->View()->zoomFactor(), 2.0);
}

TEST_F(BrowserTest, PagesUseTheirStylesheetButScriptsCannotReadFiles) {
  // The page links "look.css" relatively, so the written page file sits beside image/look.css.
  // secret.txt sits one folder above it.
  folder_.WriteText("image/look.css", "#text { color: rgb(1, 2, 3); }");
  folder_.WriteText("secret.txt", "secret");
  const std::string path =
      WriteLinkPage(folder_, {"<link rel=stylesheet href=\"look.css\">", "<p id=text>样式</p>"});
  browser_->Navigate(QString::fromStdString(path));
  ASSERT_TRUE(WaitForBodyText(browser_->Page(), QStringLiteral("样式")));
  // The colour is polled because the sheet may apply after the text appears. rgb(1, 2, 3) can only
  // come from this sheet.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        return RunScript(browser_->Page(),
                         QStringLiteral("getComputedStyle(document.getElementById('text')).color"))
                   .toString() == QStringLiteral("rgb(1, 2, 3)");
      },
      kPageTimeoutMs));

  // Neither a file elsewhere nor one beside the page.
  for (const char* file : {"../secret.txt", "look.css"}) {
    // The request is synchronous, and t stays 'blocked' if open or send throws or the response
    // text is empty. The two paths reach secret.txt in the folder above and the stylesheet beside
    // the page.
    const QString read =
        QStringLiteral("var r = new XMLHttpRequest(); var t = 'blocked';"
                       "try { r.open('GET', '%1', false); r.send(); t = r.responseText || t; }"
                       "catch (e) {} t;")
            .arg(QLatin1String(file));
    // Streaming file into the message names the path that was read.
    EXPECT_EQ(RunScript(browser_->Page(), read).toString(), QStringLiteral("blocked")) << file;
  }
}

TEST_F(BrowserTest, ScriptDialogsNeverBlock) {
  // If alert, confirm or prompt waited for an answer, document.write would never run and the wait
  // would time out.
  const std::string path = WriteLinkPage(folder_, {"<script>alert('x'); confirm('y'); prompt('z');"
                                                   "document.write('脚本已结束');</script>"});
  browser_->Navigate(QString::fromStdString(path));
  EXPECT_TRUE(WaitForBodyText(browser_->Page(), QStringLiteral("脚本已结束")));
}

TEST_F(BrowserTest, LeavingAPageThatAsksBeforeUnloadSucceeds) {
  const std::string path = WriteLinkPage(
      folder_, {"<script>window.addEventListener('beforeunload', function (e) {",
                "  e.preventDefault(); e.returnValue = '确定离开吗'; return '确定离开吗'; });</script>",
                "<p style='height:400px'>挽留页</p>"});
  browser_->Navigate(QString::fromStdString(path));
  ASSERT_TRUE(WaitForBodyText(browser_->Page(), QStringLiteral("挽留页")));
  // The engine asks only on pages the user has touched.
  QWidget* target = browser_->View()->focusProxy() ? browser_->View()->focusProxy() : browser_->View();
  // The click is repeated inside the wait because an early click may land before the view accepts
  // input. The loop ends once the page reports user activation, so the beforeunload handler is
  // armed for the navigation below.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
        return RunScript(browser_->Page(), QStringLiteral("navigator.userActivation.hasBeenActive")).toBool();
      },
      kPageTimeoutMs));

  folder_.WriteText("image/next.htm", "<html><body><p>下一页</p></body></html>");
  // Path() is joined directly to "image/next.htm", so it is expected to end with a separator. The
  // wait passes only if leaving the page is not held up by its beforeunload handler.
  browser_->Navigate(folder_.Path() + QStringLiteral("image/next.htm"));
  EXPECT_TRUE(WaitForBodyText(browser_->Page(), QStringLiteral("下一页")));
}

// An outside page in the main browser: a refresh meta tag is not followed,
// while the redirect of a server still is.
TEST_F(BrowserTest, OutsidePageRefreshIsNotFollowedButServerRedirectsAre) {
  // pulled is atomic because the server's handler runs on the server's own thread, while the test
  // reads it from the GUI thread.
  std::atomic<int> pulled{0};
  net::testing::LocalServer server;
  // /moved answers with an HTTP redirect to /pull. /pull carries a zero-second meta refresh to
  // /pulled.
  server.Http().Get("/moved",
                    [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/pull"); });
  server.Http().Get("/pull", [](const httplib::Request&, httplib::Response& res) {
    // The timer outlives a refresh that would replace the page at once.
    res.set_content("<html><head><meta http-equiv=\"refresh\" content=\"0;url=/pulled\"></head><body>"
                    "<p>原页面</p><script>setTimeout(function () {"
                    " document.body.insertAdjacentText('beforeend', '仍在原页面'); }, 1500);</script>"
                    "</body></html>",
                    "text/html; charset=utf-8");
  });
  server.Http().Get("/pulled", [&pulled](const httplib::Request&, httplib::Response& res) {
    ++pulled;
    res.set_content("<html><body>被拉走了</body></html>", "text/html; charset=utf-8");
  });
  server.Start();

  browser_->Navigate(QString::fromStdString(server.Url("/moved")));
  // The text from the 1.5 second timer shows the page stayed that long. The path /pull shows the
  // server redirect was followed, and zero hits on /pulled show the meta refresh was not.
  ASSERT_TRUE(WaitForBodyText(browser_->Page(), QStringLiteral("仍在原页面")))
      << BodyText(browser_->Page()).toStdString();
  EXPECT_EQ(browser_->Page()->url().path(), QStringLiteral("/pull"));
  EXPECT_EQ(pulled.load(), 0);
}

// One case of the planted-script test. localPage chooses a page file written by the program or the
// server's /planted page. requestsExpected is an exact count when 0 and a lower bound otherwise.
struct NetworkCase {
  const char* name;
  bool localPage;
  int requestsExpected; // of the socket and the other kinds together
};

class PlantedScriptTest : public BrowserTest, public ::testing::WithParamInterface<NetworkCase> {};

// A script planted in a page the program writes reaches no network address by
// any means; the same script in an outside page keeps working.
TEST_P(PlantedScriptTest, LocalPagesReachNoNetworkOutsidePagesDo) {
  const NetworkCase& c = GetParam();
  std::atomic<int> requests{0};
  net::testing::LocalServer server;
  // One handler counts every route. This includes the POST to /beacon, because sendBeacon posts.
  auto count = [&requests](const httplib::Request&, httplib::Response& res) {
    ++requests;
    res.set_content("x", "text/plain");
  };
  for (const char* route : {"/socket", "/image", "/fetch", "/beacon", "/frame", "/sheet"})
    server.Http().Get(route, count);
  server.Http().Post("/beacon", count);
  // The same markup is built for both cases from the server's real port. It tries a stylesheet, an
  // iframe, an image, fetch, sendBeacon and a WebSocket. The socket's close handler writes the
  // text that the test waits for, which marks that the script ran to its end.
  const auto page = [&server] {
    const std::string host = "127.0.0.1:" + std::to_string(server.Port());
    return "<p id=out>开始</p><link rel=stylesheet href='http://" + host + "/sheet'><iframe src='http://" +
           host +
           "/frame'></iframe><script>"
           "new Image().src = 'http://" +
           host +
           "/image';"
           "fetch('http://" +
           host +
           "/fetch').catch(function () {});"
           "try { navigator.sendBeacon('http://" +
           host +
           "/beacon', 'x'); } catch (e) {}"
           "var socket = new WebSocket('ws://" +
           host +
           "/socket');"
           "socket.onclose = function () { document.body.insertAdjacentText('beforeend', '套接字已关闭'); };"
           "</script>";
  };
  server.Http().Get("/planted", [&page](const httplib::Request&, httplib::Response& res) {
    res.set_content("<html><body>" + page() + "</body></html>", "text/html; charset=utf-8");
  });
  server.Start();

  // The local case writes the markup with WriteLinkPage. The outside case loads the same markup
  // from the server.
  if (c.localPage)
    browser_->Navigate(QString::fromStdString(WriteLinkPage(folder_, {page()})));
  else
    browser_->Navigate(QString::fromStdString(server.Url("/planted")));
  ASSERT_TRUE(WaitForBodyText(browser_->Page(), QStringLiteral("套接字已关闭")));
  // A generated page must cause no request at all. For an outside page the test polls until at
  // least requestsExpected have arrived, and prints the count on failure.
  if (c.requestsExpected == 0)
    EXPECT_EQ(requests.load(), 0);
  else
    EXPECT_TRUE(QTest::qWaitFor([&] { return requests.load() >= c.requestsExpected; }, kPageTimeoutMs))
        << requests.load();
}

// GeneratedPage expects 0 requests. OutsidePage expects at least 1 of the six kinds.
INSTANTIATE_TEST_SUITE_P(Pages, PlantedScriptTest,
                         ::testing::Values(NetworkCase{"GeneratedPage", true, 0},
                                           NetworkCase{"OutsidePage", false, 1}),
                         test_support::CaseName);

// Pseudo-addresses such as class:, keyword:, bbs: and last: come back with an upper-case scheme
// and decoded escapes, so keyword:A%20B becomes "KEYWORD:A B".
TEST(LinkAddressTextTest, PseudoAddressesComeBackAsThePageWroteThem) {
  // Chromium's form: lower-case scheme, UTF-8 escapes.
  EXPECT_EQ(LinkAddressText(QUrl::fromEncoded("class:%E5%AE%8F%E8%A7%82%E7%BB%8F%E6%B5%8E")),
            QStringLiteral("CLASS:宏观经济"));
  EXPECT_EQ(LinkAddressText(QUrl::fromEncoded("keyword:A%20B")), QStringLiteral("KEYWORD:A B"));
  EXPECT_EQ(LinkAddressText(QUrl::fromEncoded("bbs:ALL")), QStringLiteral("BBS:ALL"));
  EXPECT_EQ(LinkAddressText(QUrl::fromEncoded("last:1")), QStringLiteral("LAST:1"));
  // Real addresses stay encoded, ready to be opened.
  EXPECT_EQ(LinkAddressText(QUrl::fromEncoded("http://example.com/a%20b?q=%E4%B8%AD")),
            QStringLiteral("http://example.com/a%20b?q=%E4%B8%AD"));
  // IsPseudoAddress is false for an https address and true for the upper-case NEXT: form.
  EXPECT_FALSE(IsPseudoAddress(QUrl(QStringLiteral("https://example.com/"))));
  EXPECT_TRUE(IsPseudoAddress(QUrl(QStringLiteral("NEXT:1"))));
}

// Only web addresses leave the program; nothing is launched for these.
TEST(DefaultBrowser, RefusesEverythingButWebAddresses) {
  // Each case must return false: a file address, a script address, a pseudo-address, an empty
  // string and text that is not a URL.
  for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "CLASS:宏观经济", "", "not a url"})
    EXPECT_FALSE(OpenInDefaultBrowser(QString::fromUtf8(address))) << address;
}

} // namespace
} // namespace lanshan::gui::testing

// The WebEngine browser on its own: fresh page files, refresh event, zoom bounds.
#include "gui_test_support.h"
#include "pages/browser_page.h"
#include "pages/default_browser.h"
#include "pages/pseudo_addresses.h"
#include "pages/web_engine_browser.h"

#include <QSignalSpy>
#include <QWebEngineView>
#include <QWidget>

namespace lanshan::gui::testing {
namespace {

class BrowserTest : public ::testing::Test {
protected:
  void SetUp() override {
    host_.resize(800, 600);
    browser_ = new WebEngineBrowser(&host_, &host_);
    browser_->Widget()->resize(800, 600);
    host_.show();
  }

  // Writes the page, shows it and waits until its text is on the screen.
  bool ShowPage(const std::string& text) {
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
  EXPECT_TRUE(first.query().contains(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));

  // Rewritten within the same second: still the new text, never a kept copy.
  ASSERT_TRUE(ShowPage("第二版内容"));
  EXPECT_FALSE(BodyText(browser_->Page()).contains(QStringLiteral("第一版内容")));

  // The browser's own refresh of a page file reads the file again too.
  WriteLinkPage(folder_, {"<p>第三版内容</p>"});
  browser_->Refresh();
  EXPECT_TRUE(WaitForBodyText(browser_->Page(), QStringLiteral("第三版内容")));
}

TEST_F(BrowserTest, ReloadAsksTheOwnerFirst) {
  ASSERT_TRUE(ShowPage("刷新前"));
  int asked = 0;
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
  if (!QTest::qWaitForWindowActive(&host_)) GTEST_SKIP() << "no window activation on this display";
  int asked = 0;
  QObject::connect(browser_, &Browser::refreshRequested, &host_, [&asked](bool* cancel) {
    ++asked;
    *cancel = true;
  });
  QWidget* target = browser_->View()->focusProxy() ? browser_->View()->focusProxy() : browser_->View();
  target->setFocus();
  QTest::keyClick(target, Qt::Key_F5);
  EXPECT_EQ(asked, 1);
}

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
  EXPECT_DOUBLE_EQ(browser_->View()->zoomFactor(), 2.0);
}

TEST_F(BrowserTest, PagesUseTheirStylesheetButScriptsCannotReadFiles) {
  folder_.WriteText("image/look.css", "#text { color: rgb(1, 2, 3); }");
  folder_.WriteText("secret.txt", "secret");
  const std::string path =
      WriteLinkPage(folder_, {"<link rel=stylesheet href=\"look.css\">", "<p id=text>样式</p>"});
  browser_->Navigate(QString::fromStdString(path));
  ASSERT_TRUE(WaitForBodyText(browser_->Page(), QStringLiteral("样式")));
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        return RunScript(browser_->Page(),
                         QStringLiteral("getComputedStyle(document.getElementById('text')).color"))
                   .toString() == QStringLiteral("rgb(1, 2, 3)");
      },
      kPageTimeoutMs));

  // Neither a file elsewhere nor one beside the page.
  for (const char* file : {"../secret.txt", "look.css"}) {
    const QString read =
        QStringLiteral("var r = new XMLHttpRequest(); var t = 'blocked';"
                       "try { r.open('GET', '%1', false); r.send(); t = r.responseText || t; }"
                       "catch (e) {} t;")
            .arg(QLatin1String(file));
    EXPECT_EQ(RunScript(browser_->Page(), read).toString(), QStringLiteral("blocked")) << file;
  }
}

TEST_F(BrowserTest, ScriptDialogsNeverBlock) {
  const std::string path = WriteLinkPage(folder_, {"<script>alert('x'); confirm('y'); prompt('z');"
                                                   "document.write('脚本已结束');</script>"});
  browser_->Navigate(QString::fromStdString(path));
  EXPECT_TRUE(WaitForBodyText(browser_->Page(), QStringLiteral("脚本已结束")));
}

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
  EXPECT_FALSE(IsPseudoAddress(QUrl(QStringLiteral("https://example.com/"))));
  EXPECT_TRUE(IsPseudoAddress(QUrl(QStringLiteral("NEXT:1"))));
}

// Only web addresses leave the program; nothing is launched for these.
TEST(DefaultBrowser, RefusesEverythingButWebAddresses) {
  for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "CLASS:宏观经济", "", "not a url"})
    EXPECT_FALSE(OpenInDefaultBrowser(QString::fromUtf8(address))) << address;
}

} // namespace
} // namespace lanshan::gui::testing

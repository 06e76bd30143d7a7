// The windows that show web pages say when one is loading, and explain a
// page that did not load with a link that tries again. Pages come from
// 127.0.0.1 only: one server that never answers, a port nobody listens on.
#include "core/settings/settings_store.h"
#include "gui/browser/browser_window.h"
#include "gui/market/quote_window.h"
#include "gui/pages/web_engine_browser.h"
#include "gui_test_support.h"
#include "net/local_server.h"

#include <QLabel>
#include <QWebEngineView>

#include <functional>
#include <optional>

namespace lanshan::gui::testing {
namespace {

// An address of 127.0.0.1 where nothing listens once the server is gone.
std::pair<std::string, int> ClosedAddress() {
  // The URL and port are read while the server still runs. Once `server` is destroyed at return,
  // nothing listens there, so loading the URL fails to connect, and the retry step can later bind
  // a new server to the same port.
  net::testing::LocalServer server;
  server.Start(); // stopping it is what closes its socket
  return {server.Url("/gone"), server.Port()};
}

// Raw pointers into an open window: the tests close it through `window` and read the loaded page
// through `browser`.
struct ShownPage {
  QWidget* window;
  WebEngineBrowser* browser;
};

class FailedPageTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Stalled() blocks the handler before any reply is set, so a navigation to /slow keeps loading
    // for as long as the tests look at the loading sign.
    stalled_.Http().Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      stalled_.Stalled();
      res.set_content("late", "text/plain");
    });
    stalled_.Start();
    db_ = folder_.CreateDatabase();
    // Leaves stockview with a single row whose quote site is the stalled address, named 甲 so that
    // the settings below can select it.
    db_->Execute("delete from stockview");
    db_->Execute("insert into stockview(id, hqweb, hqsite) values(1, ?, ?)", std::string("甲"),
                 stalled_.Url("/slow"));
    // A copy of the current settings with only stockweb changed is published; windows read
    // settings_.Current() through lambdas, so they see it whenever they ask.
    settings::Settings s = *settings_.Current();
    s.stockweb = "甲";
    settings_.Publish(std::move(s));
  }
  void TearDown() override {
    if (TfrmStock* open = TfrmStock::Existing()) open->close();
    if (Tfrmbrowser* open = Tfrmbrowser::Existing()) open->close();
    // close() only schedules deletion. Deferred deletes are flushed on each poll so that
    // Existing() turns null, and the expectation fails if either window outlives kPageTimeoutMs.
    EXPECT_TRUE(QTest::qWaitFor(
        [] {
          QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
          return !TfrmStock::Existing() && !Tfrmbrowser::Existing();
        },
        kPageTimeoutMs));
  }

public:
  // The quote window's tab, or the built-in browser window, on `address`.
  ShownPage QuoteTab(const QString& address) {
    TfrmStock* window = TfrmStock::Open(QuoteContext{.window = &owner_,
                                                     .db = [this] { return db_.get(); },
                                                     .settings = [this] { return settings_.Current(); }});
    // The tests rely on tab 0 holding a WebEngineBrowser, since qobject_cast gives null for any
    // other browser type.
    auto* browser = qobject_cast<WebEngineBrowser*>(window->TabBrowser(0));
    browser->Navigate(address);
    return {window, browser};
  }
  ShownPage BrowserWindow(const QString& address) {
    Tfrmbrowser* window = Tfrmbrowser::Create([this] { return db_.get(); }, settings_, prompts_, &owner_);
    window->ShowWindow();
    window->BrowserNavigate(address);
    return {window, &window->WindowBrowser()};
  }

protected:
  ProgramFolder folder_;
  net::testing::LocalServer stalled_;
  std::unique_ptr<store::Database> db_;
  settings::SettingsStore settings_;
  ScriptedPrompts prompts_;
  QWidget owner_;
};

struct WindowCase {
  const char* name;
  // Pointer to one of the fixture's opener members, so that one test body runs against both
  // windows.
  ShownPage (FailedPageTest::*show)(const QString&);
};

const WindowCase kWindows[] = {{"quote window", &FailedPageTest::QuoteTab},
                               {"built-in browser window", &FailedPageTest::BrowserWindow}};

TEST_F(FailedPageTest, ALoadingPageShowsInTheStatusArea) {
  for (const WindowCase& c : kWindows) {
    SCOPED_TRACE(c.name);
    const ShownPage shown = (this->*c.show)(QString::fromStdString(stalled_.Url("/slow")));
    auto* sign = shown.window->findChild<QLabel*>(QStringLiteral("LoadingSign"));
    ASSERT_NE(sign, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return sign->isVisible(); }, kPageTimeoutMs));
    EXPECT_TRUE(sign->text().contains(QStringLiteral("正在打开网页"))) << sign->text().toStdString();
    EXPECT_TRUE(sign->text().contains(QStringLiteral("/slow"))) << sign->text().toStdString();
    shown.window->close();
    // Flushes the close's deferred deletion so the window is gone before the next case opens
    // another.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(FailedPageTest, AFailedPageSaysWhyAndTriesAgain) {
  for (const WindowCase& c : kWindows) {
    SCOPED_TRACE(c.name);
    // Each case gets its own closed port, since the previous case's port was bound again for its
    // retry.
    const auto [address, port] = ClosedAddress();
    const ShownPage shown = (this->*c.show)(QString::fromStdString(address));
    QWebEnginePage* page = shown.browser->View()->page();
    ASSERT_TRUE(WaitForBodyText(page, QStringLiteral("无法连接")));
    EXPECT_TRUE(BodyText(page).contains(QString::fromStdString(address)));
    EXPECT_FALSE(shown.window->findChild<QLabel*>(QStringLiteral("LoadingSign"))->isVisible());

    // The site comes back; the retry link loads it.
    httplib::Server back;
    back.Get("/gone", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<html><body>又能打开了</body></html>", "text/html; charset=utf-8");
    });
    // Rebinding the port the failed page used makes the retry reach the same address; if something
    // else took the port meanwhile, the case closes its window and moves on.
    if (!back.bind_to_port("127.0.0.1", port)) {
      shown.window->close();
      continue; // the port went to someone else meanwhile: nothing to retry against
    }
    // listen_after_bind() blocks until stop(), so it runs on its own thread; stop() has to come
    // before join(), or the join never returns.
    std::thread serving([&back] { back.listen_after_bind(); });
    RunScript(page, QStringLiteral("document.getElementById('retry').click()"));
    EXPECT_TRUE(WaitForBodyText(page, QStringLiteral("又能打开了")));
    back.stop();
    serving.join();
    shown.window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

} // namespace
} // namespace lanshan::gui::testing

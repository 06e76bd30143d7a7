// The quote window over a program folder whose quote sites are pages on
// 127.0.0.1: its tabs, their rotation, its one-at-a-time rule and its
// command in the main window. No page comes from the internet.
#include "core/settings/settings_store.h"
#include "gui/app/main_window.h"
#include "gui/browser/outside_pages_profile.h"
#include "gui/market/quote_window.h"
#include "gui/pages/web_engine_browser.h"
#include "gui_test_support.h"
#include "net/local_server.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <atomic>

namespace lanshan::gui::testing {
namespace {

// Content type for every page the local server returns.
constexpr char kHtml[] = "text/html; charset=utf-8";

// Tab captions in tab order, so a test can check both the order of tabs and their names.
QStringList Captions(TfrmStock* window) {
  QStringList captions;
  for (int i = 0; i < window->PageControl1->count(); ++i)
    captions << window->PageControl1->tabText(i);
  return captions;
}

class QuoteWindowTest : public ::testing::Test {
protected:
  // /a and /c return fixed bodies such as "page/a". /b counts its requests for the refresh test.
  // /links holds a target=_blank link to /c.
  void SetUp() override {
    for (const char* path : {"/a", "/c"}) {
      const std::string body = std::string("<html><body>page") + path + "</body></html>";
      server_.Http().Get(
          path, [body](const httplib::Request&, httplib::Response& res) { res.set_content(body, kHtml); });
    }
    server_.Http().Get("/b", [this](const httplib::Request&, httplib::Response& res) {
      ++requestsOfB_;
      res.set_content("<html><body>page/b</body></html>", kHtml);
    });
    server_.Http().Get("/links", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content("<html><body>links<a id=web target=_blank href='" + server_.Url("/c") +
                          "'>c</a></body></html>",
                      kHtml);
    });
    // The server starts before the table is filled, because each row stores a full server_.Url
    // address.
    server_.Start();
    db_ = folder_.CreateDatabase();
    // Only these four sites exist, with ids 1 to 4. The fourth holds a javascript: address.
    db_->Execute("delete from stockview");
    const std::pair<std::string, std::string> sites[] = {{"甲", server_.Url("/a")},
                                                         {"乙", server_.Url("/b")},
                                                         {"丙", server_.Url("/c")},
                                                         {"脚本", "javascript:alert(1)"}};
    int id = 0;
    for (const auto& [name, address] : sites)
      db_->Execute("insert into stockview(id, hqweb, hqsite) values(?, ?, ?)", ++id, name, address);
    Prefer("甲");
  }

  void TearDown() override {
    if (TfrmStock* open = TfrmStock::Existing()) open->close();
    ASSERT_TRUE(WaitUntilFreed());
  }

  // Deferred deletions are delivered by hand on each poll, so a window freed through deleteLater
  // goes away within the wait.
  static bool WaitUntilFreed() {
    return QTest::qWaitFor(
        [] {
          QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
          return TfrmStock::Existing() == nullptr;
        },
        kPageTimeoutMs);
  }

  // Copies the current settings, changes only the preferred site and publishes the copy. The
  // window sees it through Context's settings function the next time that function is called.
  void Prefer(const char* site) {
    settings::Settings s = *settings_.Current();
    s.stockweb = site;
    settings_.Publish(std::move(s));
  }

  // The database and the settings are passed as functions, so rows deleted or settings published
  // after the window opens reach it.
  QuoteContext Context() {
    return QuoteContext{.window = &owner_,
                        .db = [this] { return db_.get(); },
                        .settings = [this] { return settings_.Current(); }};
  }

  // On a second call Open returns the window already open.
  TfrmStock* OpenWindow() {
    TfrmStock* window = TfrmStock::Open(Context());
    EXPECT_NE(window, nullptr);
    return window;
  }

  // Gives nullptr when the tab's browser is not a WebEngineBrowser.
  static QWebEnginePage* PageOf(TfrmStock* window, int index) {
    auto* browser = qobject_cast<WebEngineBrowser*>(window->TabBrowser(index));
    return browser ? browser->View()->page() : nullptr;
  }

  // For example, "/b" waits for the body text "page/b".
  static bool Shows(TfrmStock* window, int index, const char* path) {
    return WaitForBodyText(PageOf(window, index), QStringLiteral("page") + QLatin1String(path));
  }

  // setCurrentIndex alone does not emit activated, so the signal a user's pick would send is
  // emitted by hand.
  static void Choose(TfrmStock* window, const QString& site) {
    const int index = window->ComboBox1->findText(site);
    ASSERT_GE(index, 0) << site.toStdString();
    window->ComboBox1->setCurrentIndex(index);
    Q_EMIT window->ComboBox1->activated(index);
  }

  // 新增窗口 with a site picked in the list.
  static void AddTab(TfrmStock* window, const QString& site) {
    window->ComboBox1->setCurrentIndex(window->ComboBox1->findText(site));
    window->BitBtn3->click();
  }

  ProgramFolder folder_;
  net::testing::LocalServer server_;
  std::unique_ptr<store::Database> db_;
  settings::SettingsStore settings_;
  QWidget owner_;
  // Atomic because the server's handlers may run on another thread than the test.
  std::atomic<int> requestsOfB_ = 0;
};

// The window is 1005x659, stays on top and is centred on its owner. Its tab uses the outside-pages
// profile. Rotation is off, with a 5-second default allowed between 1 and 1200, and the overlay
// Panel2 is hidden.
TEST_F(QuoteWindowTest, OpensThePreferredSiteInOneTabAboveItsOwner) {
  owner_.setGeometry(100, 100, 1200, 800);
  TfrmStock* window = OpenWindow();
  EXPECT_EQ(window->windowTitle(), QStringLiteral("股市行情"));
  EXPECT_EQ(window->size(), QSize(1005, 659));
  EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(window->parentWidget(), &owner_);
  EXPECT_EQ(window->frameGeometry().center(), owner_.frameGeometry().center());
  QStringList names;
  for (int i = 0; i < window->ComboBox1->count(); ++i)
    names << window->ComboBox1->itemText(i);
  EXPECT_EQ(names, (QStringList{"甲", "乙", "丙", "脚本"}));
  EXPECT_EQ(window->ComboBox1->currentText(), QStringLiteral("甲"));
  EXPECT_EQ(Captions(window), QStringList{"甲"});
  EXPECT_TRUE(Shows(window, 0, "/a"));
  // A web page: the built-in browser window's profile, never the one of the generated pages.
  EXPECT_EQ(PageOf(window, 0)->profile(), OutsidePagesProfile());
  EXPECT_NE(PageOf(window, 0)->profile(), ProgramBrowserProfile());
  EXPECT_FALSE(window->Timer1->isActive());
  EXPECT_FALSE(window->CheckBox1->isChecked());
  EXPECT_EQ(window->SpinEdit1->value(), 5);
  EXPECT_EQ(window->SpinEdit1->minimum(), 1);
  EXPECT_EQ(window->SpinEdit1->maximum(), 1200);
  EXPECT_TRUE(window->Panel2->isHidden());
}

// A second press returns the same window and updates only its site name and address. The existing
// tab keeps its caption 甲, the list keeps 甲, and the page keeps /a.
TEST_F(QuoteWindowTest, ASecondPressOnlyReplacesTheSiteNameAndAddress) {
  TfrmStock* window = OpenWindow();
  ASSERT_TRUE(Shows(window, 0, "/a"));
  Prefer("乙");
  EXPECT_EQ(OpenWindow(), window);
  EXPECT_EQ(window->SiteName(), QStringLiteral("乙"));
  EXPECT_EQ(window->PageAddress(), QString::fromStdString(server_.Url("/b")));
  EXPECT_EQ(Captions(window), QStringList{"甲"});
  EXPECT_EQ(window->ComboBox1->currentText(), QStringLiteral("甲"));
  EXPECT_EQ(window->TabBrowser(0)->LocationAddress(), QString::fromStdString(server_.Url("/a")));
  EXPECT_TRUE(Shows(window, 0, "/a"));
}

TEST_F(QuoteWindowTest, AnUnusableAddressOpensABlankTab) {
  Prefer("脚本");
  TfrmStock* window = OpenWindow();
  EXPECT_EQ(Captions(window), QStringList{"脚本"});
  const QString shown = window->TabBrowser(0)->LocationAddress();
  EXPECT_TRUE(shown.isEmpty() || shown == QStringLiteral("about:blank")) << shown.toStdString();
}

// The new tab takes the active place, giving [丙, 甲]. Choosing 乙 with the second tab active renames
// and navigates only that tab.
TEST_F(QuoteWindowTest, ChoosingASiteNavigatesTheActiveTabAndRenamesIt) {
  TfrmStock* window = OpenWindow();
  AddTab(window, "丙"); // [丙, 甲]
  window->PageControl1->setCurrentIndex(1);
  Choose(window, "乙");
  EXPECT_EQ(Captions(window), (QStringList{"丙", "乙"}));
  EXPECT_EQ(window->PageControl1->currentIndex(), 1);
  EXPECT_TRUE(Shows(window, 1, "/b"));
  EXPECT_TRUE(Shows(window, 0, "/c"));

  // A site gone from the table leaves the tab as it is.
  db_->Execute("delete from stockview where hqweb='丙'");
  Choose(window, "丙");
  EXPECT_EQ(Captions(window), (QStringList{"丙", "乙"}));
  EXPECT_EQ(window->TabBrowser(1)->LocationAddress(), QString::fromStdString(server_.Url("/b")));

  // A script address is never run: the renamed tab goes blank.
  Choose(window, "脚本");
  EXPECT_EQ(Captions(window), (QStringList{"丙", "脚本"}));
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return window->TabBrowser(1)->LocationAddress() == QStringLiteral("about:blank"); },
      kPageTimeoutMs));
}

// Starting from [甲], adding 乙 at index 0 gives [乙, 甲]. With index 1 active, adding 丙 gives [乙, 丙,
// 甲], and the new tab becomes current.
TEST_F(QuoteWindowTest, ANewTabTakesTheActivePlace) {
  TfrmStock* window = OpenWindow();
  AddTab(window, "乙");
  EXPECT_EQ(Captions(window), (QStringList{"乙", "甲"}));
  EXPECT_EQ(window->PageControl1->currentIndex(), 0);
  window->PageControl1->setCurrentIndex(1);
  AddTab(window, "丙");
  EXPECT_EQ(Captions(window), (QStringList{"乙", "丙", "甲"}));
  EXPECT_EQ(window->PageControl1->currentIndex(), 1);
  EXPECT_TRUE(Shows(window, 1, "/c"));
  EXPECT_TRUE(Shows(window, 2, "/a"));
  EXPECT_EQ(window->SiteName(), QStringLiteral("丙"));

  // A site gone from the table adds nothing.
  db_->Execute("delete from stockview where hqweb='乙'");
  AddTab(window, "乙");
  EXPECT_EQ(window->PageControl1->count(), 3);
}

TEST_F(QuoteWindowTest, RefreshReloadsTheActiveTab) {
  TfrmStock* window = OpenWindow();
  AddTab(window, "乙");
  // One request so far. The refresh button must reload the active tab from the server, making it
  // two.
  ASSERT_TRUE(Shows(window, 0, "/b"));
  EXPECT_EQ(requestsOfB_.load(), 1);
  window->BitBtn1->click();
  EXPECT_TRUE(QTest::qWaitFor([&] { return requestsOfB_.load() == 2; }, kPageTimeoutMs));
}

// The target=_blank link navigates the same tab. No tab and no top-level window is added.
TEST_F(QuoteWindowTest, ALinkForANewWindowOpensInItsOwnTab) {
  db_->Execute("update stockview set hqsite=? where hqweb='甲'", server_.Url("/links"));
  TfrmStock* window = OpenWindow();
  QWebEnginePage* page = PageOf(window, 0);
  ASSERT_TRUE(WaitForBodyText(page, QStringLiteral("links")));
  const int windowsBefore = static_cast<int>(QApplication::topLevelWidgets().size());
  RunScript(page, QStringLiteral("document.getElementById('web').click()"));
  EXPECT_TRUE(Shows(window, 0, "/c"));
  EXPECT_EQ(window->PageControl1->count(), 1);
  EXPECT_EQ(static_cast<int>(QApplication::topLevelWidgets().size()), windowsBefore);
}

// Closing the only tab does nothing.
TEST_F(QuoteWindowTest, ClosingATabNeverTakesTheLastOne) {
  TfrmStock* window = OpenWindow();
  window->BitBtn4->click();
  EXPECT_EQ(Captions(window), QStringList{"甲"});
  EXPECT_NE(window->TabBrowser(0), nullptr);

  AddTab(window, "乙");
  AddTab(window, "丙"); // [丙, 乙, 甲]
  window->PageControl1->setCurrentIndex(1);
  // Closing the middle tab of [丙, 乙, 甲] leaves [丙, 甲] with index 1 active, and the closed tab's
  // widget is deleted.
  QPointer<QWidget> closed = window->PageControl1->widget(1);
  window->BitBtn4->click();
  EXPECT_EQ(Captions(window), (QStringList{"丙", "甲"}));
  EXPECT_EQ(window->PageControl1->currentIndex(), 1);
  EXPECT_TRUE(closed.isNull()); // the tab and its browser are gone
  // Two more closes leave one tab, never zero.
  window->BitBtn4->click();
  window->BitBtn4->click();
  EXPECT_EQ(window->PageControl1->count(), 1);
}

// Timer1Timer is called directly, with no waiting for the timer. With one tab, rotating stays on
// index 0.
TEST_F(QuoteWindowTest, RotationShowsTheNextTabBehindTheOverlayAndWraps) {
  TfrmStock* window = OpenWindow();
  // One tab: rotating keeps showing it.
  window->Timer1Timer();
  EXPECT_EQ(window->PageControl1->currentIndex(), 0);
  EXPECT_EQ(window->PageControl1->count(), 1);

  AddTab(window, "乙");
  AddTab(window, "丙"); // [丙, 乙, 甲], the first active
  QList<bool> coveredWhileSwitching;
  QObject::connect(window->PageControl1, &QTabWidget::currentChanged, window,
                   [&](int) { coveredWhileSwitching << window->Panel2->isVisible(); });
  QList<int> order;
  // From index 0 of three tabs, rotation goes 1, 2, then wraps to 0 and 1. Panel2 is visible at
  // each switch and hidden again after it.
  for (int i = 0; i < 4; ++i) {
    window->Timer1Timer();
    order << window->PageControl1->currentIndex();
    EXPECT_TRUE(window->Panel2->isHidden());
  }
  EXPECT_EQ(order, (QList<int>{1, 2, 0, 1}));
  EXPECT_EQ(coveredWhileSwitching, (QList<bool>{true, true, true, true}));
}

// The interval is the number times 1000 ms: 5 gives 5000. Setting 5000 is clamped to the maximum
// of 1200, giving 1,200,000 ms. A change made while the box is off updates the interval without
// starting the timer.
TEST_F(QuoteWindowTest, TheBoxRunsTheTimerAndTheNumberSetsItsInterval) {
  TfrmStock* window = OpenWindow();
  window->CheckBox1->click();
  EXPECT_TRUE(window->Timer1->isActive());
  EXPECT_EQ(window->Timer1->interval(), 5000);
  window->SpinEdit1->setValue(7);
  EXPECT_EQ(window->Timer1->interval(), 7000);
  EXPECT_TRUE(window->Timer1->isActive());
  window->SpinEdit1->setValue(5000);
  EXPECT_EQ(window->Timer1->interval(), 1200 * 1000);
  window->CheckBox1->click();
  EXPECT_FALSE(window->Timer1->isActive());
  window->SpinEdit1->setValue(2);
  EXPECT_EQ(window->Timer1->interval(), 2000);
  EXPECT_FALSE(window->Timer1->isActive());
}

// BitBtn2 closes the window, and its tab is freed with it. The next Open builds a fresh window on
// the newly preferred site 乙.
TEST_F(QuoteWindowTest, LeavingFreesTheWindowAndTheNextPressOpensAFreshOne) {
  TfrmStock* window = OpenWindow();
  QPointer<QWidget> tab = window->PageControl1->widget(0);
  window->BitBtn2->click();
  ASSERT_TRUE(WaitUntilFreed());
  EXPECT_TRUE(tab.isNull());
  Prefer("乙");
  TfrmStock* again = OpenWindow();
  EXPECT_EQ(Captions(again), QStringList{"乙"});
  EXPECT_TRUE(Shows(again, 0, "/b"));
}

// The main window's "股市行情" on the tool bar and in the View menu.
TEST(QuoteCommandTest, TheToolBarButtonAndTheMenuItemOpenOneWindow) {
  ProgramFolder folder;
  // showstock=1 enables the quote commands, and stockweb picks the single site 甲, which shows
  // about:blank.
  folder.CreateDatabase()->Execute("update sysset set showstock=1, bprox=1, stockweb='甲'");
  {
    auto db = std::make_unique<store::Database>(folder.File("news.mdb"));
    db->Execute("delete from stockview");
    db->Execute("insert into stockview(id, hqweb, hqsite) values(1, '甲', 'about:blank')");
  }
  ScriptedPrompts prompts;
  TfrmMain main(folder.Path(), prompts);
  main.SetProgramEnder([] {});
  ASSERT_EQ(main.InitSystem(), TfrmMain::StartState::Running);
  auto* btn4 = main.findChild<QAction*>(QStringLiteral("btn4"));
  auto* n17 = main.findChild<QAction*>(QStringLiteral("N17"));
  ASSERT_TRUE(btn4 && n17);
  EXPECT_TRUE(btn4->isEnabled());
  EXPECT_TRUE(n17->isEnabled());
  EXPECT_TRUE(btn4->isVisible());
  // The toolbar button opens a window owned by the main window. The menu item then reuses that
  // window without adding a tab.
  btn4->trigger();
  TfrmStock* window = TfrmStock::Existing();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->parentWidget(), &main);
  EXPECT_EQ(Captions(window), QStringList{"甲"});
  n17->trigger();
  EXPECT_EQ(TfrmStock::Existing(), window);
  EXPECT_EQ(window->PageControl1->count(), 1);
  window->close();
  EXPECT_TRUE(QTest::qWaitFor(
      [] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return TfrmStock::Existing() == nullptr;
      },
      kPageTimeoutMs));
}

} // namespace
} // namespace lanshan::gui::testing

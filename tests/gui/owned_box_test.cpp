// Every box knows the window that asked it and opens above it; help opens in
// the built-in browser window.
#include "gui/app/main_window.h"
#include "gui/browser/browser_window.h"
#include "gui/pages/web_engine_browser.h"
#include "gui_test_support.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWebEngineView>

#include <functional>

namespace lanshan::gui::testing {
namespace {

// The window and its built-in browser window opened on the favourites.
struct WindowWithBrowser {
  // Destroyed after window, so the folder outlives the window that uses it.
  ProgramFolder folder;
  std::unique_ptr<TfrmMain> window;
  Tfrmbrowser* browser = nullptr;

  // ToolButton4 opens the favourites in the built-in browser window. Existing() then returns that
  // single window, or nullptr if none opened.
  explicit WindowWithBrowser(UserPrompts& prompts) {
    folder.CreateDatabase();
    window = std::make_unique<TfrmMain>(folder.Path(), prompts);
    window->SetProgramEnder([] {});
    EXPECT_EQ(window->InitSystem(), TfrmMain::StartState::Running);
    window->show();
    window->findChild<QAction*>(QStringLiteral("ToolButton4"))->trigger(); // the favourites
    browser = Tfrmbrowser::Existing();
    EXPECT_NE(browser, nullptr);
  }
  // The window is destroyed first. The wait then makes sure its browser window is gone too, so the
  // next test starts without one.
  ~WindowWithBrowser() {
    window.reset();
    EXPECT_TRUE(QTest::qWaitFor([] { return Tfrmbrowser::Existing() == nullptr; }, kPageTimeoutMs));
  }
};

// The box `ask` opens, cancelled once it is up.
struct SeenBox {
  bool seen = false;
  // A guarded pointer, so a dialog parent that is deleted later reads as null instead of dangling.
  QPointer<QWidget> owner;
  bool onTop = false;
};

// The timer fires every 20 ms, including inside the modal loop that ask() enters. The first modal
// dialog it sees is recorded and rejected, which lets ask() return. The seen flag makes later
// dialogs pass unrecorded. If ask() opens no modal dialog, the result comes back with seen false.
SeenBox CancelBoxOf(const std::function<void()>& ask) {
  SeenBox box;
  QTimer watcher;
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || box.seen) return;
    box.seen = true;
    box.owner = dialog->parentWidget();
    box.onTop = dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    dialog->reject();
  });
  watcher.start(20);
  ask();
  watcher.stop();
  return box;
}

TEST(OwnedBoxTest, BoxesOfTheBrowserWindowOpenAboveIt) {
  MessageBoxPrompts prompts;
  WindowWithBrowser open(prompts);
  ASSERT_NE(open.browser, nullptr);
  Tfrmbrowser* browser = open.browser;
  const struct {
    const char* name;
    std::function<void()> ask;
  } cases[] = {
      {"new folder asks for a name", [browser] { browser->N14Click(); }},
      {"adding a blank page to the favourites", [browser] { browser->BitBtn2Click(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SeenBox box = CancelBoxOf(c.ask);
    ASSERT_TRUE(box.seen);
    EXPECT_EQ(box.owner.data(), browser);
    // The dialog must carry the stay-on-top flag itself. Otherwise it could open underneath the
    // browser window.
    EXPECT_TRUE(box.onTop); // the browser window stays on top, so must its boxes
  }
}

// Every window asks its boxes through prompts made for it: a box asked
// without a window would open anywhere, maybe underneath.
TEST(PromptOwnerTest, EveryBoxKnowsTheWindowThatAsked) {
  // RecordingPrompts keeps the widget behind each box instead of showing it. Clearing askers
  // before each case lets the test check that the call asked exactly once and named the window
  // that made it.
  RecordingPrompts prompts;
  WindowWithBrowser open(prompts);
  ASSERT_NE(open.browser, nullptr);
  TfrmMain* window = open.window.get();
  Tfrmbrowser* browser = open.browser;
  const struct {
    const char* name;
    std::function<void()> ask;
    QWidget* asker;
  } cases[] = {
      {"the exit question", [window] { window->ToolButton11Click(); }, window},
      {"adding a blank page to the favourites", [browser] { browser->BitBtn2Click(); }, browser},
      {"a favourite folder's name", [browser] { browser->N14Click(); }, browser},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    prompts.askers.clear();
    c.ask();
    ASSERT_EQ(prompts.askers.size(), 1);
    EXPECT_EQ(prompts.askers.front().data(), c.asker);
  }
}

// Before the help file exists, N69 only reports the missing path and opens no browser window.
TEST(HelpFileTest, OpensTheHelpPageInTheBuiltInBrowserOrSaysItIsMissing) {
  ProgramFolder folder;
  folder.CreateDatabase();
  ScriptedPrompts prompts;
  auto window = std::make_unique<TfrmMain>(folder.Path(), prompts);
  window->SetProgramEnder([] {});
  QStringList opened;
  window->SetLinkOpener([&](const QString&, const QString& address) { opened << address; });
  ASSERT_EQ(window->InitSystem(), TfrmMain::StartState::Running);

  window->findChild<QAction*>(QStringLiteral("N69"))->trigger();
  EXPECT_EQ(Tfrmbrowser::Existing(), nullptr);
  EXPECT_EQ(prompts.informed, QStringList{QStringLiteral("帮助文件:") + folder.Path() +
                                          QStringLiteral("image/岚杉新闻定制帮助.htm不存在!")});

  // Once the file is written, the same command shows it in the built-in browser window, and the
  // desktop opener is never called.
  folder.WriteText("image/岚杉新闻定制帮助.htm", "<p>帮助正文</p>");
  window->findChild<QAction*>(QStringLiteral("N69"))->trigger();
  EXPECT_TRUE(opened.isEmpty()); // nothing goes to the desktop
  Tfrmbrowser* browser = Tfrmbrowser::Existing();
  ASSERT_NE(browser, nullptr);
  EXPECT_TRUE(browser->isVisible());
  EXPECT_TRUE(WaitForBodyText(browser->View()->page(), QStringLiteral("帮助正文")));

  // Destroying the main window also takes its built-in browser window away.
  window.reset();
  EXPECT_TRUE(QTest::qWaitFor([] { return Tfrmbrowser::Existing() == nullptr; }, kPageTimeoutMs));
}

} // namespace
} // namespace lanshan::gui::testing

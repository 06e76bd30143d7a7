// Message and input boxes never open underneath a window that stays on top:
// the built-in browser window's boxes belong to it, and the start-up's boxes
// take the splash off the screen first.
#include "gui/app/main_window.h"
#include "gui/app/splash_window.h"
#include "gui/app/startup_prompts.h"
#include "gui/browser/browser_window.h"
#include "gui_test_support.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

namespace lanshan::gui::testing {
namespace {

// Answers like ScriptedPrompts and notes whether the splash was on the screen.
class SplashWatchingPrompts : public ScriptedPrompts {
public:
  explicit SplashWatchingPrompts(const QPointer<TflashFrm>& splash) : splash_(splash) {}
  QList<bool> splashShown;

  void Inform(const QString& text, const QString& caption = QString()) override {
    Note();
    ScriptedPrompts::Inform(text, caption);
  }
  bool AskYesNo(const QString& text, const QString& caption) override {
    Note();
    return ScriptedPrompts::AskYesNo(text, caption);
  }

private:
  void Note() { splashShown << (splash_ && splash_->isVisible()); }
  const QPointer<TflashFrm>& splash_;
};

struct StartupCase {
  const char* name;
  bool damaged; // a damaged news.mdb beside a good news.bak; else no news.mdb at all
  int boxes;
};

TEST(StartupPromptsTest, SplashLeavesTheScreenBeforeEveryStartupBox) {
  const StartupCase cases[] = {
      {"missing database", false, 1},
      {"damaged database restored", true, 3}, // the error, the restore question, the restart note
  };
  for (const StartupCase& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramFolder folder;
    if (c.damaged) {
      folder.CreateDatabase("news.bak");
      folder.WriteText("news.mdb", "this is not a database");
    }
    QPointer<TflashFrm> splash = new TflashFrm;
    splash->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(splash.data()));
    SplashWatchingPrompts boxes(splash);
    boxes.answers = {true};
    StartupPrompts prompts(boxes, splash);
    TfrmMain window(folder.Path(), prompts);
    window.SetProgramEnder([] {});
    EXPECT_EQ(window.InitSystem(), TfrmMain::StartState::Ending);
    EXPECT_EQ(boxes.splashShown, QList<bool>(c.boxes, false));
    delete splash.data();
  }
}

TEST(BrowserWindowPromptsTest, BoxesOfTheBrowserWindowOpenAboveIt) {
  ProgramFolder folder;
  folder.CreateDatabase();
  MessageBoxPrompts prompts;
  auto window = std::make_unique<TfrmMain>(folder.Path(), prompts);
  prompts.SetParent(window.get());
  window->SetProgramEnder([] {});
  ASSERT_EQ(window->InitSystem(), TfrmMain::StartState::Running);
  window->show();
  window->findChild<QAction*>(QStringLiteral("ToolButton4"))->trigger(); // the favourites
  Tfrmbrowser* browser = Tfrmbrowser::Existing();
  ASSERT_NE(browser, nullptr);

  // Cancel the input box once it is up, noting whose it is.
  QPointer<QWidget> owner;
  bool seen = false;
  QTimer watcher;
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!box || seen) return;
    seen = true;
    owner = box->parentWidget();
    box->reject();
  });
  watcher.start(20);
  browser->N14Click(); // "new folder" asks for a name
  watcher.stop();
  ASSERT_TRUE(seen);
  EXPECT_EQ(owner.data(), browser);

  window.reset();
  EXPECT_TRUE(QTest::qWaitFor([] { return Tfrmbrowser::Existing() == nullptr; }, kPageTimeoutMs));
}

} // namespace
} // namespace lanshan::gui::testing

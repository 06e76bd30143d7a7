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

#include <functional>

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

// Answers like ScriptedPrompts and notes which window asked each box: null
// for a box asked without one.
class AskerRecordingPrompts : public ScriptedPrompts {
public:
  QList<QPointer<QWidget>> askers;

  void Inform(const QString& text, const QString& caption = QString()) override {
    Note();
    ScriptedPrompts::Inform(text, caption);
  }
  bool AskYesNo(const QString& text, const QString& caption) override {
    Note();
    return ScriptedPrompts::AskYesNo(text, caption);
  }
  bool AskOkCancel(const QString& text, const QString& caption) override {
    Note();
    return ScriptedPrompts::AskOkCancel(text, caption);
  }
  bool AskText(const QString& prompt, const QString& caption, QString& value) override {
    Note();
    return ScriptedPrompts::AskText(prompt, caption, value);
  }
  std::unique_ptr<UserPrompts> For(QWidget* asker) override {
    return std::make_unique<AskedBy>(*this, asker);
  }

private:
  class AskedBy : public ForwardingPrompts {
  public:
    AskedBy(AskerRecordingPrompts& all, QWidget* asker) : all_(all), asker_(asker) {}
    std::unique_ptr<UserPrompts> For(QWidget* asker) override { return all_.For(asker); }

  protected:
    UserPrompts& Target() override {
      all_.asker_ = asker_;
      return all_;
    }

  private:
    AskerRecordingPrompts& all_;
    QPointer<QWidget> asker_;
  };

  void Note() {
    askers << asker_;
    asker_ = nullptr;
  }

  QPointer<QWidget> asker_; // of the box being asked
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

// The window and its built-in browser window opened on the favourites.
struct WindowWithBrowser {
  ProgramFolder folder;
  std::unique_ptr<TfrmMain> window;
  Tfrmbrowser* browser = nullptr;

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
  ~WindowWithBrowser() {
    window.reset();
    EXPECT_TRUE(QTest::qWaitFor([] { return Tfrmbrowser::Existing() == nullptr; }, kPageTimeoutMs));
  }
};

// The box `ask` opens, cancelled once it is up.
struct SeenBox {
  bool seen = false;
  QPointer<QWidget> owner;
  bool onTop = false;
};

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

TEST(BrowserWindowPromptsTest, BoxesOfTheBrowserWindowOpenAboveIt) {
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
    EXPECT_TRUE(box.onTop); // the browser window stays on top, so must its boxes
  }
}

// Every window asks its boxes through prompts made for it: a box asked
// without a window would open anywhere, maybe underneath.
TEST(PromptOwnerTest, EveryBoxKnowsTheWindowThatAsked) {
  AskerRecordingPrompts prompts;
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

} // namespace
} // namespace lanshan::gui::testing

// Message boxes never open underneath the splash, which stays on top: the
// start-up's boxes take it off the screen first. (The built-in browser
// window's boxes are the owned-box test's.)
#include "gui/app/main_window.h"
#include "gui/app/splash_window.h"
#include "gui/app/startup_prompts.h"
#include "gui_test_support.h"

#include <QPointer>

namespace lanshan::gui::testing {
namespace {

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
    RecordingPrompts boxes;
    QList<bool> splashShown; // per box
    boxes.onBox = [&] { splashShown << (splash && splash->isVisible()); };
    boxes.answers = {true};
    StartupPrompts prompts(boxes, splash);
    TfrmMain window(folder.Path(), prompts);
    window.SetProgramEnder([] {});
    EXPECT_EQ(window.InitSystem(), TfrmMain::StartState::Ending);
    EXPECT_EQ(splashShown, QList<bool>(c.boxes, false));
    delete splash.data();
  }
}

} // namespace
} // namespace lanshan::gui::testing

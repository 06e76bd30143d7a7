// The main window coming back: from the tray in the state it left, and the
// zoom key that is let go while another window has the focus.
#include "gui/app/main_window.h"
#include "gui/pages/browser.h"
#include "gui_test_support.h"

#include <QAction>
#include <QKeyEvent>
#include <QWheelEvent>

namespace lanshan::gui::testing {
namespace {

class WindowRestoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    {
      auto db = folder_.CreateDatabase();
      db->Execute("update sysset set mainleft=0, maintop=0, mainwidth=900, mainheight=650");
    }
    window_ = std::make_unique<TfrmMain>(folder_.Path(), prompts_);
    window_->SetProgramEnder([] {});
    ASSERT_EQ(window_->InitSystem(), TfrmMain::StartState::Running);
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  }

  ProgramFolder folder_;
  ScriptedPrompts prompts_;
  std::unique_ptr<TfrmMain> window_;
};

TEST_F(WindowRestoreTest, TrayRestoresTheStateTheWindowLeft) {
  for (const bool maximized : {true, false}) {
    SCOPED_TRACE(maximized ? "maximized" : "normal");
    window_->showNormal();
    if (maximized) window_->showMaximized();
    window_->showMinimized(); // off to the tray
    ASSERT_TRUE(window_->isMinimized());
    window_->findChild<QAction*>(QStringLiteral("N112"))->trigger(); // "显示主界面&"
    EXPECT_FALSE(window_->isMinimized());
    EXPECT_EQ(window_->isMaximized(), maximized);
  }
}

TEST_F(WindowRestoreTest, DeactivationLetsGoOfTheZoomKey) {
  Browser& browser = window_->MainBrowser();
  browser.SetZoom(100);
  const auto wheel = [&] { TurnWheelUp(browser); };
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z"));
  QCoreApplication::sendEvent(window_.get(), &press);
  wheel();
  ASSERT_EQ(browser.Zoom(), 105);

  // The key goes up in another window: this one only learns it lost the focus.
  QEvent deactivate(QEvent::WindowDeactivate);
  QCoreApplication::sendEvent(window_.get(), &deactivate);
  wheel();
  EXPECT_EQ(browser.Zoom(), 105);
}

} // namespace
} // namespace lanshan::gui::testing

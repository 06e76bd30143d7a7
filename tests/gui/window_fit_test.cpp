// Windows and boxes fit what they show: the left column's tabs, a short box's
// title, and the built-in browser window's first place.
#include "gui/app/main_window.h"
#include "gui/browser/browser_window.h"
#include "gui_test_support.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

namespace lanshan::gui::testing {
namespace {

class WindowFitTest : public ::testing::Test {
protected:
  void SetUp() override {
    folder_.CreateDatabase();
    window_ = std::make_unique<TfrmMain>(folder_.Path(), prompts_);
    window_->SetProgramEnder([] {});
    ASSERT_EQ(window_->InitSystem(), TfrmMain::StartState::Running);
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  }
  void TearDown() override {
    window_.reset();
    EXPECT_TRUE(QTest::qWaitFor([] { return Tfrmbrowser::Existing() == nullptr; }, kPageTimeoutMs));
  }

  ProgramFolder folder_;
  ScriptedPrompts prompts_;
  std::unique_ptr<TfrmMain> window_;
};

TEST_F(WindowFitTest, EveryTabOfTheLeftColumnIsWholeAtTheDefaultWidth) {
  auto* tabs = window_->findChild<QTabWidget*>(QStringLiteral("pgc1"));
  ASSERT_NE(tabs, nullptr);
  QTabBar* bar = tabs->tabBar();
  ASSERT_EQ(bar->count(), 3);
  EXPECT_LE(bar->sizeHint().width(), tabs->width()); // no tab scrolled away
  for (int i = 0; i < bar->count(); ++i) {
    SCOPED_TRACE(bar->tabText(i).toStdString());
    EXPECT_GT(bar->tabRect(i).width(), bar->fontMetrics().horizontalAdvance(bar->tabText(i)));
    EXPECT_LE(bar->tabRect(i).right(), tabs->width());
  }
}

TEST_F(WindowFitTest, TheBuiltInBrowserOpensOverTheMiddleOfTheMainWindow) {
  window_->setGeometry(300, 200, 900, 600);
  window_->findChild<QAction*>(QStringLiteral("ToolButton4"))->trigger(); // no stored place yet
  Tfrmbrowser* browser = Tfrmbrowser::Existing();
  ASSERT_NE(browser, nullptr);
  const QPoint offset = browser->frameGeometry().center() - window_->frameGeometry().center();
  EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
}

TEST(BoxTitleTest, AShortBoxKeepsItsWholeTitle) {
  MessageBoxPrompts prompts;
  int width = 0;
  int titleWidth = 0;
  QTimer watcher;
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    width = box->width();
    titleWidth = box->fontMetrics().horizontalAdvance(box->windowTitle());
    box->reject();
  });
  watcher.start(20);
  prompts.Inform(QStringLiteral("好")); // the title is the program's name
  watcher.stop();
  ASSERT_GT(titleWidth, 0);
  // The title bar also holds the icon and the window buttons.
  EXPECT_GE(width, titleWidth + 100);
}

} // namespace
} // namespace lanshan::gui::testing

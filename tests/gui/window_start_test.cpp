// The main window as it comes up: the search panel's start range, the first
// page measured on the laid-out window, and the info-source monitor that
// keeps to the bottom-right corner when the window changes size.
#include "core/pages/page_lines.h"
#include "gui/app/main_window.h"
#include "gui_test_support.h"

#include <QAction>
#include <QDate>
#include <QDateEdit>
#include <QFile>
#include <QFrame>
#include <QRegularExpression>

namespace lanshan::gui::testing {
namespace {

class WindowStartTest : public ::testing::Test {
protected:
  std::unique_ptr<TfrmMain> Start(const std::string& sysset) {
    {
      auto db = folder_.CreateDatabase();
      db->Execute("update sysset set " + sysset);
      AddNewsItem(*db, "宏观经济", "降准", "央行宣布降准释放长期资金");
    }
    auto window = std::make_unique<TfrmMain>(folder_.Path(), prompts_);
    window->SetProgramEnder([] {});
    EXPECT_EQ(window->InitSystem(), TfrmMain::StartState::Running);
    return window;
  }

  // The left edge written into the portal page's count line.
  int CountLineLeftOfPortal() const {
    QFile page(QString::fromStdString(folder_.File("image/news.htm")));
    if (!page.open(QIODevice::ReadOnly)) return -1;
    const auto found =
        QRegularExpression(QStringLiteral("top:90;left:(\\d+)")).match(QString::fromLatin1(page.readAll()));
    return found.hasMatch() ? found.captured(1).toInt() : -1;
  }

  ProgramFolder folder_;
  ScriptedPrompts prompts_;
};

TEST_F(WindowStartTest, SearchPanelStartsDaysBeforeToday) {
  auto window = Start("days=15");
  const auto day = [&](const char* picker) {
    return window->findChild<QDateEdit*>(QLatin1String(picker))->date().toString(Qt::ISODate).toStdString();
  };
  const QDate today = QDate::currentDate();
  EXPECT_EQ(day("DateTimePicker1"), today.addDays(-15).toString(Qt::ISODate).toStdString());
  EXPECT_EQ(day("DateTimePicker2"), today.toString(Qt::ISODate).toStdString());
}

TEST_F(WindowStartTest, FirstPageMeasuresTheBrowserOfTheLaidOutWindow) {
  // Wide enough that the count line moves right of its least offset.
  auto window = Start("mainleft=0, maintop=0, mainwidth=1600, mainheight=820, p2width=178");
  const int written = CountLineLeftOfPortal();
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  ASSERT_GT(window->BrowserWidth(), 1130);
  EXPECT_EQ(written, pages::CountLineLeft(window->BrowserWidth()));
}

TEST_F(WindowStartTest, InfoSourceMonitorKeepsToTheBottomRightCorner) {
  auto window = Start("mainleft=0, maintop=0, mainwidth=900, mainheight=650");
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  window->findChild<QAction*>(QStringLiteral("N64"))->trigger();
  auto* panel = window->findChild<QFrame*>(QStringLiteral("Panel10"));
  ASSERT_TRUE(panel->isVisible());
  QWidget* area = panel->parentWidget();
  const auto gaps = [&] {
    return QPoint(area->width() - panel->geometry().right(), area->height() - panel->geometry().bottom());
  };
  const QPoint before = gaps();
  const QSize areaBefore = area->size();

  window->resize(1100, 760);
  ASSERT_TRUE(QTest::qWaitFor([&] { return area->size() != areaBefore; }, kPageTimeoutMs));
  EXPECT_EQ(gaps(), before);
  EXPECT_GT(panel->x(), 0);
}

} // namespace
} // namespace lanshan::gui::testing

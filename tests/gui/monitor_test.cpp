// The two monitor panels, the first start of the collector lines and the
// window's side of the collector events.
#include "core/collect/collector_lines.h"
#include "gui/app/collector_monitors.h"
#include "gui/app/main_window.h"
#include "gui_test_support.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <QMouseEvent>

#include <atomic>
#include <mutex>
#include <thread>

namespace lanshan::gui::testing {
namespace {

// Window tests never reach the network: the lines get stand-in passes only.
std::atomic<int> standInPasses{0};
// The pass runs on a collector thread while the tests read seenHost on the main thread, so both
// sides lock this mutex.
std::mutex seenHostMutex;
std::string seenHost; // the 360 News host the stand-in pass was given
// This namespace-scope constant is initialised before any test runs, so every TfrmMain built here
// gets this pass on its order line. The pass records the news360 host it was given, counts its
// runs and reports NothingToDo.
const bool kStandInPasses = [] {
  TfrmMain::SetCollectorPassInstaller([](collect::CollectorLines& lines) {
    lines.SetPass(collect::kOrderLineName, [](collect::CollectorContext& context) {
      {
        std::lock_guard lock(seenHostMutex);
        seenHost = context.hosts["news360"];
      }
      ++standInPasses;
      return collect::PassResult::NothingToDo;
    });
  });
  return true;
}();

void SendMouse(QWidget* widget, QEvent::Type type, const QPoint& at) {
  const QPointF global = widget->mapToGlobal(QPointF(at));
  // A release carries no held buttons and the other events carry the left button; the global
  // position is mapped from the widget.
  QMouseEvent event(type, QPointF(at), global, Qt::LeftButton,
                    type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
  // sendEvent delivers the event synchronously, so the position checks right after a drag see its
  // effect.
  QCoreApplication::sendEvent(widget, &event);
}

class MonitorTest : public ::testing::Test {
protected:
  void SetUp() override {
    folder_.CreateDatabase();
    // news360 points at a local address; the first-start test checks that the pass receives
    // exactly this value.
    folder_.WriteText("news.ini", "[sys]\n[hosts]\nnews360=http://127.0.0.1:9\n");
    window_ = std::make_unique<TfrmMain>(folder_.Path(), prompts_);
    window_->SetProgramEnder([] {});
    ASSERT_EQ(window_->InitSystem(), TfrmMain::StartState::Running);
    // The window is sized 1000x700 and shown, so panel positions come from known sizes and
    // isVisible checks mean something.
    window_->resize(1000, 700);
    window_->show();
  }

  template <class T> T* Find(const char* name) {
    T* found = window_->findChild<T*>(QString::fromLatin1(name));
    // EXPECT, not ASSERT, so a missing widget is reported by name and the test still carries on.
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  QString Text(const char* memo) { return Find<QPlainTextEdit>(memo)->toPlainText(); }

  // A monitor line from a collector thread, and the event loop run until it
  // had its chance to arrive.
  void SendFromWorker(const std::string& line, const std::string& text) {
    // MonitorLine is called from a real thread that is joined before going on. A zero timer queued
    // after it is then awaited, so the event loop turns at least once and the line has its chance
    // to reach the memo.
    std::thread([&] { window_->CollectorEvents().MonitorLine(line, text); }).join();
    bool flushed = false;
    QTimer::singleShot(0, [&] { flushed = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return flushed; }, 60000));
  }

  ProgramFolder folder_;
  ScriptedPrompts prompts_;
  std::unique_ptr<TfrmMain> window_;
};

TEST_F(MonitorTest, MainMonitorOpensPlacedWithHiddenTabs) {
  auto* panel = Find<QFrame>("Panel11");
  QAction* n90 = Find<QAction>("N90");
  ASSERT_TRUE(n90->isEnabled());
  // Page 1 is chosen before opening; opening resets the combo box and the pages to 0, and only
  // after that does a change of the combo box switch pages.
  Find<QComboBox>("ComboBox4")->setCurrentIndex(1);
  n90->trigger();
  EXPECT_TRUE(prompts_.informed.isEmpty()) << prompts_.informed.join(QLatin1Char('\n')).toStdString();
  ASSERT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->size(), QSize(560, 360));
  // With the 1000x700 window: x = max(1, 500 - 280 - 70) = 150 and y = max(2, 350 - 180 - 150) =
  // 20.
  const QPoint expected(std::max(1, 1000 / 2 - 560 / 2 - 70), std::max(2, 700 / 2 - 360 / 2 - 150));
  EXPECT_EQ(panel->mapTo(window_.get(), QPoint(0, 0)), expected);
  auto* pages = panel->findChild<QTabWidget*>();
  EXPECT_FALSE(pages->tabBar()->isVisible());
  EXPECT_EQ(pages->currentIndex(), 0);
  EXPECT_EQ(Find<QComboBox>("ComboBox4")->currentIndex(), 0);
  Find<QComboBox>("ComboBox4")->setCurrentIndex(1);
  EXPECT_EQ(pages->currentIndex(), 1);
}

TEST_F(MonitorTest, MainMonitorWarnsWhenOnlyCustomSourcesAreCollected) {
  store::Database db(folder_.File("news.mdb"));
  // bk0 is set before a new window is built, so InitSystem reads it. The warning is shown once,
  // and the panel still opens.
  db.Execute("update sysset set bk0 = ?", std::string("仅限自定义信息源网站"));
  window_ = std::make_unique<TfrmMain>(folder_.Path(), prompts_);
  window_->SetProgramEnder([] {});
  ASSERT_EQ(window_->InitSystem(), TfrmMain::StartState::Running);
  Find<QAction>("N90")->trigger();
  ASSERT_EQ(prompts_.informed.size(), 1);
  EXPECT_TRUE(prompts_.informed.front().contains(
      QStringLiteral("您在系统设置中设定了只采集自定义信息源网站，主采集线程未启用。")));
  EXPECT_FALSE(Find<QFrame>("Panel11")->isHidden());
}

TEST_F(MonitorTest, BitBtn3TogglesWithStartAndEndLines) {
  auto* button = Find<QPushButton>("BitBtn3");
  Find<QAction>("N90")->trigger();
  // Old text is planted to show that starting the monitor clears both memos.
  Find<QPlainTextEdit>("Memo2")->appendPlainText(QStringLiteral("old"));
  button->click();
  EXPECT_EQ(button->text(), QStringLiteral("停止监测"));
  for (const char* memo : {"Memo2", "Memo3"}) {
    EXPECT_FALSE(Text(memo).contains(QStringLiteral("old")));
    EXPECT_TRUE(Text(memo).startsWith(QStringLiteral("开始监测   "))) << Text(memo).toStdString();
  }
  EXPECT_TRUE(window_->Monitors().MainMonitorOn());
  button->click();
  EXPECT_EQ(button->text(), QStringLiteral("开始监测"));
  EXPECT_FALSE(window_->Monitors().MainMonitorOn());
  for (const char* memo : {"Memo2", "Memo3"}) {
    const QStringList lines = Text(memo).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("结束监测   "))) << lines[1].toStdString();
    // The end line is the caption followed by an hh:mm:ss time of eight characters, so its length
    // matches the sample.
    EXPECT_EQ(lines[1].size(), QStringLiteral("结束监测   00:00:00").size());
  }
  button->click();
  // With the monitor started again, closing the panel turns the monitor off and resets the
  // caption.
  Find<QPushButton>("SpeedButton5")->click();
  EXPECT_TRUE(Find<QFrame>("Panel11")->isHidden());
  EXPECT_FALSE(window_->Monitors().MainMonitorOn());
  EXPECT_EQ(button->text(), QStringLiteral("开始监测"));
}

// The switch, not the caption on the button, says whether a click starts or stops.
TEST_F(MonitorTest, MonitorButtonsFollowTheSwitchWhateverTheirCaption) {
  // A table of member-function pointers lets one loop check each button against its own switch.
  const struct {
    const char* button;
    bool (CollectorMonitors::*on)() const;
  } cases[] = {
      {"BitBtn3", &CollectorMonitors::MainMonitorOn},
      {"Button1", &CollectorMonitors::InfoMonitorOn},
  };
  for (const auto& c : cases) {
    auto* button = Find<QPushButton>(c.button);
    // The caption is overwritten before each click, so only the switch can decide whether the
    // click starts or stops.
    button->setText(QStringLiteral("监测"));
    button->click();
    EXPECT_TRUE((window_->Monitors().*c.on)()) << c.button;
    EXPECT_EQ(button->text(), QStringLiteral("停止监测")) << c.button;
    button->setText(QStringLiteral("监测"));
    button->click();
    EXPECT_FALSE((window_->Monitors().*c.on)()) << c.button;
    EXPECT_EQ(button->text(), QStringLiteral("开始监测")) << c.button;
  }
}

TEST_F(MonitorTest, MonitorLinesFromWorkersAppearOnlyWhileMonitoring) {
  Find<QAction>("N90")->trigger();
  // A line sent before monitoring starts is dropped. Lines from the download line go to Memo2 and
  // lines from the bbs line go to Memo3.
  SendFromWorker(collect::kDownloadLineName, "before");
  EXPECT_FALSE(Text("Memo2").contains(QStringLiteral("before")));
  Find<QPushButton>("BitBtn3")->click();
  SendFromWorker(collect::kDownloadLineName, "一线消息");
  SendFromWorker(collect::kBbsLineName, "二线消息");
  EXPECT_TRUE(Text("Memo2").contains(QStringLiteral("一线消息")));
  EXPECT_FALSE(Text("Memo2").contains(QStringLiteral("二线消息")));
  EXPECT_TRUE(Text("Memo3").contains(QStringLiteral("二线消息")));
  Find<QPushButton>("BitBtn3")->click();
  SendFromWorker(collect::kDownloadLineName, "after");
  EXPECT_FALSE(Text("Memo2").contains(QStringLiteral("after")));
}

TEST_F(MonitorTest, Panel9DoubleClickTogglesTheInfoMonitorAndStopsItsLogging) {
  auto* panel = Find<QFrame>("Panel10");
  auto* panel9 = Find<QFrame>("Panel9");
  QTest::mouseDClick(panel9, Qt::LeftButton);
  ASSERT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->size(), QSize(385, 305));
  const QWidget* statusBar = Find<QWidget>("StatusBar1");
  EXPECT_EQ(panel->mapTo(window_.get(), QPoint(0, 0)),
            QPoint(window_->width() - 385 - 32, window_->height() - 305 - statusBar->height() - 60));
  Find<QPushButton>("Button1")->click();
  EXPECT_TRUE(window_->Monitors().InfoMonitorOn());
  EXPECT_TRUE(Text("Memo1").startsWith(QStringLiteral("开始监测   ")));
  SendFromWorker(collect::kWebLineName, "信息源");
  EXPECT_TRUE(Text("Memo1").contains(QStringLiteral("信息源")));

  // A second double-click hides the panel and also switches the info monitor off and resets its
  // button.
  QTest::mouseDClick(panel9, Qt::LeftButton);
  EXPECT_TRUE(panel->isHidden());
  EXPECT_FALSE(window_->Monitors().InfoMonitorOn());
  EXPECT_EQ(Find<QPushButton>("Button1")->text(), QStringLiteral("开始监测"));

  // N62 and N64 show the panel and N63 hides it; N79 is hidden in the menu, yet triggering it
  // still shows the panel.
  Find<QAction>("N62")->trigger();
  EXPECT_TRUE(panel->isVisible());
  Find<QAction>("N63")->trigger();
  EXPECT_TRUE(panel->isHidden());
  Find<QAction>("N64")->trigger();
  EXPECT_TRUE(panel->isVisible());
  Find<QAction>("N63")->trigger();
  QAction* n79 = Find<QAction>("N79");
  EXPECT_FALSE(n79->isVisible());
  n79->trigger();
  EXPECT_TRUE(panel->isVisible());
}

TEST_F(MonitorTest, PanelsAreDraggedByTheirTitleStrips) {
  Find<QAction>("N90")->trigger();
  auto* panel = Find<QFrame>("Panel11");
  auto* strip = Find<QWidget>("Panel12");
  const QPoint start = panel->pos();
  SendMouse(strip, QEvent::MouseButtonPress, QPoint(10, 10));
  SendMouse(strip, QEvent::MouseMove, QPoint(60, 40));
  SendMouse(strip, QEvent::MouseButtonRelease, QPoint(60, 40));
  // A press at (10,10) and a move to (60,40) on the strip moves the panel by the difference,
  // (50,30).
  EXPECT_EQ(panel->pos(), start + QPoint(50, 30));

  Find<QAction>("N62")->trigger();
  auto* info = Find<QFrame>("Panel10");
  const QPoint infoStart = info->pos();
  SendMouse(info, QEvent::MouseButtonPress, QPoint(5, 5));
  SendMouse(info, QEvent::MouseMove, QPoint(-15, 25));
  SendMouse(info, QEvent::MouseButtonRelease, QPoint(-15, 25));
  // Panel10 is dragged by itself: from (5,5) to (-15,25) moves it by (-20,20).
  EXPECT_EQ(info->pos(), infoStart + QPoint(-20, 20));
}

TEST_F(MonitorTest, FirstStartRunsTheLinesAndClosingStopsThem) {
  QTimer* tmr3 = Find<QTimer>("tmr3");
  EXPECT_EQ(tmr3->interval(), 5000);
  EXPECT_TRUE(tmr3->isActive());
  EXPECT_EQ(Find<QTimer>("tmr5")->interval(), 4000);
  const int before = standInPasses.load();
  // Waits, for up to a minute, until the pass has run at least once more than before.
  ASSERT_TRUE(QTest::qWaitFor([&] { return standInPasses.load() > before; }, 60000));
  EXPECT_FALSE(Find<QTimer>("tmr1")->isActive());
  EXPECT_TRUE(window_->CollectorLines().Running(collect::kOrderLineName));
  EXPECT_FALSE(window_->CollectorLines().Running(collect::kDownloadLineName)); // no pass of its own here
  {
    std::lock_guard lock(seenHostMutex);
    EXPECT_EQ(seenHost, "http://127.0.0.1:9");
  }
  prompts_.answers = {true};
  window_->close();
  // Closing stops the order line before close() returns.
  EXPECT_FALSE(window_->CollectorLines().Running(collect::kOrderLineName));
}

} // namespace
} // namespace lanshan::gui::testing

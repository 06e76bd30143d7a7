// The wait window, the compaction behind it before the database opens, and
// the start-up clean-up the main window runs on its own thread.
#include "core/settings/ini_file.h"
#include "gui/app/main_window.h"
#include "gui/app/startup_compaction.h"
#include "gui/widgets/wait_message.h"
#include "gui_test_support.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>

namespace lanshan::gui::testing {
namespace {

// Looks the label up by object name inside whichever wait window is open and returns null when
// none is, so the timer lambda further down can test for a window before it reads.
QLabel* WaitLabel() {
  return WaitMsgWindow() ? WaitMsgWindow()->findChild<QLabel*>(QStringLiteral("LblMsg")) : nullptr;
}
QProgressBar* WaitBar() {
  return WaitMsgWindow() ? WaitMsgWindow()->findChild<QProgressBar*>(QStringLiteral("ProgressBar")) : nullptr;
}

// Text and progress set while no window exists have nothing to act on: no window is created, and
// the window opened next still shows its default message rather than this text.
TEST(WaitMsgTest, OneWindowWithItsTextAndBarUntilClosed) {
  SetWaitText(QStringLiteral("无窗口"));
  SetWaitProgress(10, 5);
  EXPECT_EQ(WaitMsgWindow(), nullptr);

  ShowWaitMsg();
  QWidget* window = WaitMsgWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->size(), QSize(393, 54));
  EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(WaitLabel()->text(), QStringLiteral("正在导入数据，请稍候..."));
  // A second ShowWaitMsg keeps the window already open, so the same pointer comes back and no
  // second window appears.
  ShowWaitMsg();
  EXPECT_EQ(WaitMsgWindow(), window);

  SetWaitText(QStringLiteral("正在处理"));
  SetWaitProgress(100, 10);
  SetWaitPosition(60);
  EXPECT_EQ(WaitLabel()->text(), QStringLiteral("正在处理"));
  EXPECT_EQ(WaitBar()->maximum(), 100);
  // The position set last, 60, is what the bar shows, and the maximum passed to SetWaitProgress
  // stays at 100.
  EXPECT_EQ(WaitBar()->value(), 60);

  CloseWaitMsg();
  EXPECT_EQ(WaitMsgWindow(), nullptr);
  SetWaitPosition(70); // nothing to set, nothing happens
}

TEST(StartupCompactionTest, DueDatabaseIsCompactedBehindTheWaitWindow) {
  ProgramFolder folder;
  {
    auto db = folder.CreateDatabase();
    store::Transaction transaction(*db);
    // 6000 rows with 1000-character bodies are written in a single transaction and committed once.
    for (int i = 0; i < 6000; ++i)
      db->Execute("insert into newstab(keyword, title, dtime, nrzy) values('k', ?, '2026-12-01 00:00:00', ?)",
                  std::to_string(i), std::string(1000, 'x'));
    transaction.Commit();
  }
  {
    store::Database db(folder.File("news.mdb"));
    // Removing every even id leaves 3000 of the 6000 rows, the count checked after compaction.
    db.Execute("delete from newstab where id % 2 = 0");
    db.Checkpoint();
  }
  // A dbcomp value that is not a date leaves compaction due; after the run the key must hold
  // today's date in yyyy-MM-dd form.
  ASSERT_TRUE(settings::WriteIniValue(folder.File("news.ini"), "sys", "dbcomp", "不是日期"));

  // What the window showed while the work let events through.
  QString shownText;
  int highestPosition = 0;
  QTimer watch;
  // A zero-interval timer fires each time the event loop turns while CompactIfDue runs, recording
  // the label text and the highest bar value seen; it does nothing while no wait window is open.
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (!WaitLabel()) return;
    shownText = WaitLabel()->text();
    highestPosition = std::max(highestPosition, WaitBar()->value());
  });
  watch.start(0);
  CompactIfDue(folder.Path());
  watch.stop();

  EXPECT_EQ(shownText, QStringLiteral("正在帮您压缩优化数据库，请耐心等候..."));
  EXPECT_GE(highestPosition, 80);
  // The wait window is gone once compaction returns.
  EXPECT_EQ(WaitMsgWindow(), nullptr);
  EXPECT_EQ(settings::ReadIniValue(folder.File("news.ini"), "sys", "dbcomp"),
            QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString());
  store::Database db(folder.File("news.mdb"));
  EXPECT_EQ(db.QueryInt("select count(*) from newstab"), 3000);
}

TEST(StartupPurgeWindowTest, OldItemsGoAndTheCounterIsToldOnceTheConnectionIsOpen) {
  ProgramFolder folder;
  {
    auto db = folder.CreateDatabase();
    // With days=15, the item dated 16 days back is past the limit and the item added now is within
    // it, so exactly one row should remain.
    db->Execute("update sysset set days=15");
    AddNewsItem(*db, "宏观经济", "降准", "新消息");
    db->Execute("insert into newstab(keyword, title, dtime, newstype) values('降准', '旧消息', ?, '新闻')",
                QDateTime::currentDateTime()
                    .addDays(-16)
                    .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                    .toStdString());
  }
  ScriptedPrompts prompts;
  TfrmMain window(folder.Path(), prompts);
  window.SetProgramEnder([] {});
  int told = 0;
  // Registered before InitSystem, so the callback can only run once the clean-up opens its
  // connection.
  window.WhenStartupPurgeOpened([&] { ++told; });
  ASSERT_EQ(window.InitSystem(), TfrmMain::StartState::Running);

  store::Database db(folder.File("news.mdb"));
  // The clean-up runs on its own thread, so the test polls with a timeout instead of checking
  // right after InitSystem returns.
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return db.QueryInt("select count(*) from newstab") == 1; }, kPageTimeoutMs));
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.StartupPurgeOpened(); }, kPageTimeoutMs));
  EXPECT_EQ(told, 1);
  EXPECT_EQ(db.QueryText("select title from newstab"), "新消息");
  int toldLate = 0;
  // Registered once the connection is already open, the callback runs straight away, so toldLate
  // is 1 without any waiting.
  window.WhenStartupPurgeOpened([&] { ++toldLate; });
  EXPECT_EQ(toldLate, 1);
}

} // namespace
} // namespace lanshan::gui::testing

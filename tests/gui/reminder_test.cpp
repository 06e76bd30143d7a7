// The tick, the unread count in the status bar, the reminder window and the
// reminder menu, on the real main window.
#include "core/text/date_time.h"
#include "gui/app/main_window.h"
#include "gui/notify/reminder_commands.h"
#include "gui/notify/reminder_sound.h"
#include "gui/notify/reminder_window.h"
#include "gui/widgets/artwork.h"
#include "gui_test_support.h"
#include "support/table_cases.h"

#include <QAction>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTreeWidget>

namespace lanshan::gui::testing {
namespace {

// No collector ever runs here: the lines get no passes.
const bool kNoPasses = [] {
  TfrmMain::SetCollectorPassInstaller([](collect::CollectorLines&) {});
  return true;
}();

std::chrono::system_clock::time_point At(int hour, int minute, int second) {
  return text::FromLocalDateTime({2026, 12, 13, hour, minute, second});
}

std::string MinutesAgo(int minutes) {
  return QDateTime::currentDateTime()
      .addSecs(-60 * minutes)
      .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
      .toStdString();
}

class ReminderTest : public ::testing::Test {
protected:
  void SetUp() override {
    db_ = folder_.CreateDatabase();
    folder_.WriteText("news.ini", "[sys]\n[hosts]\nnews360=http://127.0.0.1:9\n");
    db_->Execute("update sysset set days=15, bbs=0, tieba=0, weibo=0, blog=0, newinfo='打开', "
                 "newstyle='自动弹窗', mainwidth=1000, mainheight=700, mainleft=20, maintop=20");
    db_->Execute("insert into clstab(cls, iord) values('宏观', 1)");
    const auto clsid = db_->LastInsertId();
    for (const char* keyword : {"茅台", "O'Neil"})
      db_->Execute("insert into keystrings(keyword, clsid, isvalid, source) values(?, ?, 1, '全部')",
                   std::string(keyword), clsid);
  }

  void AddItem(const std::string& keyword, const std::string& kind, int zt = 0) {
    db_->Execute("insert into newstab(keyword, title, bt, dtime, url, source, zt, newstype, userdefine) "
                 "values(?, 't', 't', ?, 'http://127.0.0.1:1/x', 's', ?, ?, 0)",
                 keyword, MinutesAgo(5), zt, kind);
  }
  void AddSubscribed(const std::string& top) {
    db_->Execute("insert into OrderTop(TopName, iord) values(?, 1)", top);
    const auto topId = db_->LastInsertId();
    db_->Execute("insert into OrderPage(webname, website, topid, isvalid) values('页', 'http://s/', ?, 1)",
                 topId);
    db_->Execute(
        "insert into blogstab(keyid, title, dtime, url, source, zt) values(?, 't', ?, 'http://s/a', 's', 0)",
        db_->LastInsertId(), MinutesAgo(5));
  }

  void Start() {
    window_ = std::make_unique<TfrmMain>(folder_.Path(), prompts_);
    window_->SetProgramEnder([] {});
    ASSERT_EQ(window_->InitSystem(), TfrmMain::StartState::Running);
    reminders_ = &window_->Reminders();
    reminders_->SetEntranceRandom([] { return 100; });
    // The first page has marked the news it shows read: items come afterwards.
    window_->show();
  }

  // A tick at a counting second, then the count arriving: the count asked runs
  // even when the counter is still starting or busy with an earlier one.
  void CountNow(std::int64_t expected) {
    reminders_->Tick(At(9, 5, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return reminders_->UnreadCount() == expected; }, 30000))
        << reminders_->UnreadCount();
  }

  template <class T> T* Find(const char* name) { return window_->findChild<T*>(QString::fromLatin1(name)); }
  QLabel* UnreadLabel() { return Find<QFrame>("Panel6")->findChildren<QLabel*>().at(1); }
  QAction* PageItem(const char* name) {
    return Find<QMenu>("pMenu")->findChild<QAction*>(QString::fromLatin1(name));
  }
  static QStringList Rows(TfrmNewinfo* popup) {
    QStringList rows;
    auto* list = popup->findChild<QTreeWidget*>(QStringLiteral("ListView1"));
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      rows << list->topLevelItem(i)->text(0) + QStringLiteral("|") + list->topLevelItem(i)->text(1);
    return rows;
  }
  void SetReminder(const char* newinfo, const char* newstyle) {
    db_->Execute("update sysset set newinfo=?, newstyle=?", std::string(newinfo), std::string(newstyle));
  }

  ProgramFolder folder_;
  std::unique_ptr<store::Database> db_;
  ScriptedPrompts prompts_;
  std::unique_ptr<TfrmMain> window_;
  ReminderCommands* reminders_ = nullptr;
};

TEST_F(ReminderTest, TheTickShowsTheClockAndTheCountRedOnlyWhenThereIsOne) {
  Start();
  AddItem("茅台", "新闻");
  AddItem("茅台", "微博"); // microblogs are switched off: not counted
  AddSubscribed("财经");
  CountNow(2);
  reminders_->Tick(At(9, 5, 3));
  EXPECT_EQ(window_->findChild<QWidget*>(QStringLiteral("StatusBar1Panel1"))->findChild<QLabel*>()->text(),
            QStringLiteral("  2026年12月13日  星期天   9时5分3秒"));
  EXPECT_EQ(UnreadLabel()->text(), QStringLiteral("您有2条新消息"));
  EXPECT_TRUE(UnreadLabel()->styleSheet().contains(QStringLiteral("red")));

  db_->Execute("update newstab set zt=1");
  db_->Execute("update blogstab set zt=1");
  CountNow(0);
  reminders_->Tick(At(9, 5, 1));
  EXPECT_EQ(UnreadLabel()->text(), QStringLiteral("您有0条新消息"));
  EXPECT_TRUE(UnreadLabel()->styleSheet().contains(QStringLiteral("black")));
}

TEST_F(ReminderTest, NothingIsCountedBeforeTheCounterStarts) {
  AddItem("茅台", "新闻");
  window_ = std::make_unique<TfrmMain>(folder_.Path(), prompts_);
  reminders_ = &window_->Reminders();
  EXPECT_FALSE(reminders_->CounterStarted());
  reminders_->Tick(At(9, 5, 0));
  reminders_->Tick(At(9, 5, 15));
  QTest::qWait(50);
  EXPECT_EQ(reminders_->UnreadCount(), 0);
  EXPECT_TRUE(UnreadLabel()->text().isEmpty());
  EXPECT_EQ(reminders_->ReminderWindow(), nullptr);
  EXPECT_FALSE(window_->findChild<QWidget*>(QStringLiteral("StatusBar1Panel1"))
                   ->findChild<QLabel*>()
                   ->text()
                   .isEmpty());
}

// The tick at a counting second may come while the counter cannot count (at
// start-up before the clean-up's connection, or while the file is replaced):
// the count comes once it can, not eight seconds later.
TEST_F(ReminderTest, ACountAskedWhileTheCounterIsHeldArrivesOnceItResumes) {
  Start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return reminders_->CounterStarted(); }, 30000));
  reminders_->PauseCounter();
  AddItem("茅台", "新闻");
  reminders_->Tick(At(9, 5, 0));
  EXPECT_EQ(reminders_->UnreadCount(), 0);
  reminders_->StartCounter();
  EXPECT_TRUE(QTest::qWaitFor([&] { return reminders_->UnreadCount() == 1; }, 30000))
      << reminders_->UnreadCount();
}

TEST_F(ReminderTest, PopupAtFifteenListsTheLinesInOrderAndStaysAsItIsAtFortyFive) {
  Start();
  AddItem("茅台", "新闻");
  AddItem("茅台", "新闻");
  AddItem("O'Neil", "微博");
  AddSubscribed("财经");
  CountNow(3);
  reminders_->Tick(At(9, 5, 14));
  EXPECT_EQ(reminders_->ReminderWindow(), nullptr);
  reminders_->Tick(At(9, 5, 15));
  QPointer<TfrmNewinfo> popup = reminders_->ReminderWindow();
  ASSERT_TRUE(popup);
  EXPECT_TRUE(popup->isVisible());
  EXPECT_TRUE(popup->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(popup->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(popup->size(), QSize(398, 258));
  EXPECT_EQ(Rows(popup), (QStringList{QStringLiteral("财经|有1条订阅新闻您未阅读"),
                                      QStringLiteral("茅台|有2条新闻网页信息您未阅读"),
                                      QStringLiteral("O'Neil|有1条微博您未阅读")}));
  // Above the status bar, 20 px in from the main window's right edge.
  const QRect main = window_->frameGeometry();
  EXPECT_EQ(popup->pos(), QPoint(main.x() + main.width() - 398 - 20,
                                 main.y() + main.height() - 258 - Find<QWidget>("StatusBar1")->height()));

  popup->move(popup->pos() + QPoint(-30, -40));
  const QPoint moved = popup->pos();
  AddItem("O'Neil", "新闻");
  reminders_->Tick(At(9, 5, 45));
  EXPECT_EQ(reminders_->ReminderWindow(), popup.data());
  EXPECT_EQ(popup->pos(), moved);
  EXPECT_EQ(Rows(popup).size(), 3);
}

struct DecisionCase {
  const char* name;
  const char* newinfo;
  const char* newstyle;
  bool popup;
  int plays;
};

class ReminderDecisionTest : public ReminderTest, public ::testing::WithParamInterface<DecisionCase> {};

TEST_P(ReminderDecisionTest, PopupOrSoundAtTheReminderSeconds) {
  const DecisionCase& c = GetParam();
  SetReminder(c.newinfo, c.newstyle);
  Start();
  AddItem("茅台", "新闻");
  CountNow(1);
  for (int second : {15, 45})
    reminders_->Tick(At(9, 5, second));
  EXPECT_EQ(reminders_->ReminderWindow() != nullptr, c.popup);
  // Played twice, or not at all; under a display without sound it stays silent.
  EXPECT_EQ(reminders_->Sound().Plays(), c.plays);
}

INSTANTIATE_TEST_SUITE_P(Settings, ReminderDecisionTest,
                         ::testing::Values(DecisionCase{"PopupOn", "打开", "自动弹窗", true, 0},
                                           DecisionCase{"PopupOff", "关闭", "自动弹窗", false, 0},
                                           DecisionCase{"PopupNeverSaved", "", "自动弹窗", true, 0},
                                           DecisionCase{"SoundOn", "打开", "播放声音", false, 2},
                                           DecisionCase{"SoundOff", "关闭", "播放声音", false, 0},
                                           DecisionCase{"SoundNeverSaved", "", "播放声音", false, 0}),
                         test_support::CaseName);

TEST_F(ReminderTest, OnDemandTheWindowOpensWithRemindersOffAndSaysWhenThereIsNothing) {
  SetReminder("关闭", "自动弹窗");
  Start();
  // A double click on Panel6 asks for the window.
  auto* panel6 = Find<QFrame>("Panel6");
  QTest::mouseDClick(panel6, Qt::LeftButton);
  EXPECT_EQ(prompts_.informed, QStringList{QStringLiteral("没有新消息!")});
  EXPECT_EQ(reminders_->ReminderWindow(), nullptr);

  AddItem("茅台", "新闻");
  PageItem("N74")->trigger(); // the page menu's twin of N21
  ASSERT_NE(reminders_->ReminderWindow(), nullptr);
  EXPECT_EQ(Rows(reminders_->ReminderWindow()),
            QStringList{QStringLiteral("茅台|有1条新闻网页信息您未阅读")});
}

TEST_F(ReminderTest, DoubleClickOpensTheNewItemsAndTheEmptyRefillClosesTheWindow) {
  Start();
  AddItem("茅台", "新闻");
  AddItem("O'Neil", "新闻");
  Find<QAction>("N21")->trigger();
  QPointer<TfrmNewinfo> popup = reminders_->ReminderWindow();
  ASSERT_TRUE(popup);
  ASSERT_EQ(Rows(popup).size(), 2);

  popup->ListView1DblClick(1); // 茅台
  EXPECT_EQ(window_->View().viewKind, pages::ViewState::Keyword);
  EXPECT_EQ(window_->View().subject, "茅台");
  EXPECT_TRUE(window_->View().filterClause.unreadOnly);
  EXPECT_FALSE(window_->View().weiboMode);
  // The page marked its items read: that line is gone.
  EXPECT_EQ(Rows(popup), QStringList{QStringLiteral("O'Neil|有1条新闻网页信息您未阅读")});

  popup->ListView1DblClick(0);
  EXPECT_EQ(window_->View().subject, "O'Neil");
  EXPECT_TRUE(popup->Closing());
  EXPECT_EQ(reminders_->ReminderWindow(), nullptr);
  EXPECT_TRUE(QTest::qWaitFor([&] { return popup.isNull(); }, 10000)); // faded out and freed
}

TEST_F(ReminderTest, ALineOpenedFromTheTrayBringsTheMaximizedWindowBackWithoutTheIcon) {
  Start();
  AddItem("茅台", "新闻");
  window_->showMaximized();
  Find<QAction>("N21")->trigger();
  TfrmNewinfo* popup = reminders_->ReminderWindow();
  ASSERT_NE(popup, nullptr);
  auto* icon = window_->findChild<QSystemTrayIcon*>(QStringLiteral("CoolTrayIcon1"));
  ASSERT_NE(icon, nullptr);
  // In the tray, as minimizing leaves it where the desktop has one.
  icon->show();
  window_->hide();

  popup->ListView1DblClick(0);
  EXPECT_TRUE(window_->isVisible());
  EXPECT_TRUE(window_->isMaximized());
  EXPECT_FALSE(icon->isVisible());
}

TEST_F(ReminderTest, ClearingMarksEverythingReadAndShowsZeroAtOnce) {
  Start();
  AddItem("茅台", "新闻");
  AddSubscribed("财经");
  CountNow(2);
  reminders_->Tick(At(9, 5, 1));
  Find<QAction>("N99")->trigger();
  EXPECT_EQ(UnreadLabel()->text(), QStringLiteral("您有0条新消息"));
  EXPECT_TRUE(UnreadLabel()->styleSheet().contains(QStringLiteral("black")));
  EXPECT_EQ(db_->QueryInt("select count(1) from newstab where zt=0"), 0);
  EXPECT_EQ(db_->QueryInt("select count(1) from blogstab where zt=0"), 0);
  CountNow(0);
}

TEST_F(ReminderTest, TheMenuSwitchesChangeTheRunningSettingsAndTheIcon) {
  Start();
  auto* pm2 = reminders_->Menu();
  auto icon = [&] { return Find<QLabel>("Image2")->pixmap().toImage(); };
  auto item = [&](const char* name) { return pm2->findChild<QAction*>(QString::fromLatin1(name)); };
  reminders_->pm2Popup();
  EXPECT_TRUE(item("N46")->isEnabled());
  EXPECT_FALSE(item("N47")->isEnabled());
  EXPECT_TRUE(item("N49")->isEnabled());
  EXPECT_FALSE(item("N48")->isEnabled());

  PageItem("N75")->trigger(); // clicks N46
  EXPECT_EQ(window_->CurrentSettings()->newinfo, "关闭");
  EXPECT_EQ(icon(), MutedSpeakerPicture().toImage());
  reminders_->pm2Popup();
  EXPECT_FALSE(item("N46")->isEnabled());
  EXPECT_TRUE(item("N47")->isEnabled());

  reminders_->pm2Popup();
  item("N49")->trigger();
  EXPECT_EQ(window_->CurrentSettings()->newinfo, "打开");
  EXPECT_EQ(window_->CurrentSettings()->newstyle, "播放声音");
  EXPECT_EQ(icon(), SpeakerPicture().toImage());
  reminders_->pm2Popup();
  item("N48")->trigger();
  EXPECT_EQ(window_->CurrentSettings()->newstyle, "自动弹窗");
  EXPECT_EQ(icon(), PopupWindowPicture().toImage());
  // Only the settings dialog saves them.
  EXPECT_EQ(db_->QueryText("select newinfo from sysset"), "打开");
  EXPECT_EQ(db_->QueryText("select newstyle from sysset"), "自动弹窗");
  EXPECT_FALSE(PageItem("N77")->isVisible());
  EXPECT_FALSE(PageItem("N78")->isVisible());

  // The page menu's items act whatever state pm2 was last left in.
  reminders_->pm2Popup(); // N46 enabled, N47 disabled
  PageItem("N75")->trigger();
  PageItem("N76")->trigger();
  EXPECT_EQ(window_->CurrentSettings()->newinfo, "打开");
}

TEST_F(ReminderTest, TheReminderWindowItsControlsEntrancesAndDrag) {
  Start();
  AddItem("茅台", "新闻");
  struct Way {
    int random;
    notify::Entrance entrance;
  };
  for (const Way way : {Way{0, notify::Entrance::SlideFromRight}, Way{45, notify::Entrance::RollDown},
                        Way{90, notify::Entrance::RollUp}, Way{91, notify::Entrance::FadeIn},
                        Way{119, notify::Entrance::Plain}}) {
    reminders_->SetEntranceRandom([&] { return way.random; });
    Find<QAction>("N21")->trigger();
    QPointer<TfrmNewinfo> popup = reminders_->ReminderWindow();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->LastEntrance(), way.entrance) << way.random;
    // Fully shown once the entrance is over.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return popup->mask().isEmpty() && popup->windowOpacity() == 1.0; }, 5000));
    popup->close();
    EXPECT_EQ(reminders_->ReminderWindow(), nullptr);
  }

  Find<QAction>("N21")->trigger();
  TfrmNewinfo* popup = reminders_->ReminderWindow();
  ASSERT_NE(popup, nullptr);
  auto* list = popup->findChild<QTreeWidget*>(QStringLiteral("ListView1"));
  EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("关键词 / 订阅栏目"));
  EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("提醒内容"));
  EXPECT_EQ(list->columnWidth(0), 120);
  EXPECT_EQ(list->columnWidth(1), 200);
  EXPECT_EQ(list->toolTip(), QStringLiteral("双击查看新消息"));
  EXPECT_EQ(popup->findChild<QLabel*>(QStringLiteral("Image1"))->size(), QSize(25, 25));
  auto* stop = popup->findChild<QPushButton*>(QStringLiteral("stopButton"));
  EXPECT_EQ(stop->text(), QStringLiteral("停止提醒"));
  EXPECT_TRUE(stop->isHidden());

  // The client area drags the window.
  const QPoint before = popup->pos();
  auto send = [&](QEvent::Type type, QPoint local, Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(local), QPointF(popup->mapToGlobal(local)), Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(popup, &event);
  };
  send(QEvent::MouseButtonPress, QPoint(200, 5), Qt::LeftButton);
  send(QEvent::MouseMove, QPoint(240, 35), Qt::LeftButton);
  send(QEvent::MouseButtonRelease, QPoint(240, 35), Qt::NoButton);
  EXPECT_EQ(popup->pos(), before + QPoint(40, 30));

  stop->click();
  EXPECT_EQ(window_->CurrentSettings()->newinfo, "关闭");
  EXPECT_EQ(reminders_->ReminderWindow(), nullptr);
}

TEST_F(ReminderTest, FromTheTrayThePopupStandsAtTheScreensBottomRight) {
  Start();
  AddItem("茅台", "新闻");
  window_->move(-5000, -5000);
  window_->hide();
  CountNow(1);
  reminders_->Tick(At(9, 5, 15));
  TfrmNewinfo* popup = reminders_->ReminderWindow();
  ASSERT_NE(popup, nullptr);
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(popup->pos(), QPoint(available.right() + 1 - 398 - 20, available.bottom() + 1 - 258));
}

} // namespace
} // namespace lanshan::gui::testing

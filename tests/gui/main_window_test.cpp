// The main window: start-up outcomes, the portal page, link clicks, names of
// the controls, status-bar panels and the closing sequence.
#include "core/settings/ini_file.h"
#include "gui/app/main_window.h"
#include "gui/pages/browser.h"
#include "gui/pages/browser_page.h"
#include "gui_test_support.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QWebEngineView>

#include <algorithm>

namespace lanshan::gui::testing {
namespace {

// Each test gets a fresh program folder and scripted prompts; the program ender only counts calls,
// so a test can see whether closing ended the program.
class MainWindowTest : public ::testing::Test {
protected:
  std::unique_ptr<TfrmMain> MakeWindow() {
    auto window = std::make_unique<TfrmMain>(folder_.Path(), prompts_);
    window->SetProgramEnder([this] { ++ended_; });
    return window;
  }

  // Finds the embedded view named EmbeddedWB1; the tests read the portal page and run scripts
  // through it.
  static QWebEnginePage* PageOf(TfrmMain& window) {
    return window.findChild<QWebEngineView*>(QStringLiteral("EmbeddedWB1"))->page();
  }

  ProgramFolder folder_;
  ScriptedPrompts prompts_;
  // How many times the main window asked to end the program.
  int ended_ = 0;
};

TEST_F(MainWindowTest, MissingDatabaseEndsTheProgramWithItsMessage) {
  auto window = MakeWindow();
  // With no news.mdb in the folder the start ends with one message naming the file; the title is
  // still set.
  EXPECT_EQ(window->InitSystem(), TfrmMain::StartState::Ending);
  EXPECT_EQ(prompts_.informed, QStringList{QStringLiteral("丢失文件:news.mdb!")});
  EXPECT_EQ(window->windowTitle(), QStringLiteral("岚杉新闻定制V1.0"));
}

TEST_F(MainWindowTest, DamagedDatabaseWithoutBackupOpensWithoutCollection) {
  // A text file under the database name stands for a damaged database.
  folder_.WriteText("news.mdb", "this is not a database");
  auto window = MakeWindow();
  EXPECT_EQ(window->InitSystem(), TfrmMain::StartState::WithoutDatabase);
  ASSERT_EQ(prompts_.informed.size(), 1);
  EXPECT_TRUE(prompts_.informed[0].startsWith(QStringLiteral("打开数据文件出错:")));
  EXPECT_TRUE(prompts_.asked.isEmpty()); // no news.bak, no question
  EXPECT_FALSE(window->HasDatabase());
  // Without a database the "我的新闻" button is off and the Panel9 status label carries text.
  EXPECT_FALSE(window->findChild<QAction*>(QStringLiteral("btn2"))->isEnabled());
  const auto* status = window->findChild<QFrame*>(QStringLiteral("Panel9"))->findChild<QLabel*>();
  EXPECT_FALSE(status->text().isEmpty());
}

TEST_F(MainWindowTest, DamagedDatabaseIsRestoredFromTheBackupOnYes) {
  folder_.CreateDatabase("news.bak");
  folder_.WriteText("news.mdb", "this is not a database");
  // The single scripted answer accepts the restore question.
  prompts_.answers = {true};
  auto window = MakeWindow();
  EXPECT_EQ(window->InitSystem(), TfrmMain::StartState::Ending);
  ASSERT_EQ(prompts_.asked.size(), 1);
  EXPECT_EQ(prompts_.asked[0],
            QStringLiteral("恢复库文件确认|检测到有备份数据库，是否需要将上次备份的数据库文件恢复？"));
  // The second message reports a successful restore and asks for a restart, so the start returns
  // Ending; news.old exists in the folder afterwards.
  ASSERT_EQ(prompts_.informed.size(), 2);
  EXPECT_EQ(prompts_.informed[1], QStringLiteral("成功恢复数据库，需要退出后重新启动本软件!"));
  EXPECT_TRUE(QFile::exists(folder_.Path() + QStringLiteral("news.old")));
}

TEST_F(MainWindowTest, StartShowsThePortalPageAndLinksReachHandleNewWindow) {
  {
    auto db = folder_.CreateDatabase();
    db->Execute(
        "update sysset set days=15, showstock=1, mainwidth=900, mainheight=700, mainleft=10, maintop=20, "
        "pageopenstyle='默认浏览器'"); // real links leave the program
    AddNewsItem(*db, "宏观经济", "降准", "央行宣布降准释放长期资金");
  }
  settings::WriteIniValue(folder_.File("news.ini"), "sys", "zoom", "150");
  auto window = MakeWindow();
  QStringList opened;
  window->SetLinkOpener([&](const QString& program, const QString& address) { opened << program + address; });
  ASSERT_EQ(window->InitSystem(), TfrmMain::StartState::Running);
  EXPECT_TRUE(prompts_.informed.isEmpty());
  EXPECT_FALSE(window->OpensMaximized());
  EXPECT_EQ(window->size(), QSize(900, 700));
  window->show();
  EXPECT_EQ(window->MainBrowser().Zoom(), 150); // applied on the first show

  QWebEnginePage* page = PageOf(*window);
  ASSERT_TRUE(WaitForBodyText(page, QStringLiteral("央行宣布降准释放长期资金")));
  EXPECT_TRUE(page->url().toLocalFile().endsWith(QStringLiteral("/image/news.htm")));

  // Every click on a blank-target link reaches HandleNewWindow; no window opens.
  const std::string links = WriteLinkPage(
      folder_, {"<a id=cls href=\"CLASS:宏观经济\" target=\"_blank\">分类</a>",
                "<a id=next href=\"NEXT:1\" target=\"_blank\">下一页</a>",
                "<a id=lower href=\"keyword:贵州 茅台\" target=\"_blank\">关键词</a>",
                "<a id=web href=\"http://127.0.0.1:1/x\" target=\"_blank\">网页</a>", "<p>链接页</p>"});
  window->MainBrowser().Navigate(QString::fromStdString(links));
  ASSERT_TRUE(WaitForBodyText(page, QStringLiteral("链接页")));
  const int windowsBefore = static_cast<int>(QApplication::topLevelWidgets().size());
  const int viewsBefore = static_cast<int>(window->findChildren<QWebEngineView*>().size());
  for (const char* id : {"cls", "next", "lower", "web"})
    RunScript(page, QStringLiteral("document.getElementById('%1').click()").arg(QLatin1String(id)));
  // The four clicks may arrive in any order, so the received addresses are sorted before
  // comparison.
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->ReceivedLinkAddresses().size() == 4; }, kPageTimeoutMs))
      << window->ReceivedLinkAddresses().join(QLatin1Char(',')).toStdString();
  QStringList received = window->ReceivedLinkAddresses();
  received.sort();
  // The lower-case "keyword:" prefix arrives as "KEYWORD:" while the rest, space included, is
  // kept.
  QStringList expected{QStringLiteral("CLASS:宏观经济"), QStringLiteral("NEXT:1"),
                       QStringLiteral("KEYWORD:贵州 茅台"), QStringLiteral("http://127.0.0.1:1/x")};
  expected.sort();
  EXPECT_EQ(received, expected);
  // Only the web link reaches the link opener; the other three are program commands.
  EXPECT_EQ(opened, QStringList{QStringLiteral("http://127.0.0.1:1/x")}); // the default browser
  EXPECT_EQ(static_cast<int>(QApplication::topLevelWidgets().size()), windowsBefore);
  EXPECT_EQ(static_cast<int>(window->findChildren<QWebEngineView*>().size()), viewsBefore);
  auto* browserPage = qobject_cast<BrowserPage*>(page);
  ASSERT_NE(browserPage, nullptr);
  // The count of live catchers on the page must come back to zero after the clicks.
  EXPECT_TRUE(QTest::qWaitFor([&] { return browserPage->LiveCatcherCount() == 0; }, kPageTimeoutMs));
  // Still showing the link page.
  EXPECT_TRUE(BodyText(page).contains(QStringLiteral("链接页")));

  // "我的新闻" rebuilds the portal page.
  window->findChild<QAction*>(QStringLiteral("btn2"))->trigger();
  EXPECT_TRUE(WaitForBodyText(page, QStringLiteral("央行宣布降准释放长期资金")));
}

TEST_F(MainWindowTest, ControlsCarryTheirDesignNamesAndOrder) {
  {
    auto db = folder_.CreateDatabase();
    // showstock=0 hides the stock controls checked below.
    db->Execute("update sysset set showstock=0, showweb=1");
  }
  auto window = MakeWindow();
  ASSERT_EQ(window->InitSystem(), TfrmMain::StartState::Running);

  for (const char* name :
       {"Panel1",    "Panel2",    "Panel3",       "Panel4",   "Panel5",     "Panel6",      "Panel7",
        "Panel8",    "Panel9",    "Panel10",      "Panel11",  "Panel13",    "pgc1",        "TreeView1",
        "TreeView2", "TreeView3", "ListView1",    "navigate", "StatusBar1", "EmbeddedWB1", "ToolBar1",
        "Splitter1", "Splitter2", "ProgressBar1", "Image2",   "chk1",       "SpinEdit1",   "N11",
        "N14",       "N16",       "N27",          "N30",      "N31",        "N53",         "N69",
        "N112",      "N113",      "tmr1",         "tmr2",     "tmr3",       "tmr5",        "CoolTrayIcon1",
        "pMenu"})
    EXPECT_NE(window->findChild<QObject*>(QLatin1String(name)), nullptr) << name;

  auto* toolBar = window->findChild<QToolBar*>(QStringLiteral("ToolBar1"));
  QStringList order;
  for (QAction* action : toolBar->actions())
    order << action->objectName();
  // btn10 keeps its place on the tool bar although it stays hidden.
  EXPECT_EQ(order,
            QStringList({"btn2", "btn7", "ToolButton13", "btn10", "ToolButton4", "btnTry", "ToolButton9",
                         "btn4", "ToolButton12", "ToolButton8", "ToolButton10", "ToolButton3", "ToolButton2",
                         "ToolButton7", "btn6", "ToolButton14", "ToolButton11"}));
  auto visible = [&](const char* name) {
    return window->findChild<QAction*>(QLatin1String(name))->isVisible();
  };
  EXPECT_TRUE(visible("btn2"));
  EXPECT_FALSE(visible("btn10"));
  EXPECT_FALSE(visible("ToolButton4"));
  // Every stock and trading control stays hidden under showstock=0.
  for (const char* stock : {"btn4", "ToolButton12", "ToolButton8", "ToolButton14", "N17", "N25", "N26"})
    EXPECT_FALSE(visible(stock)) << stock;
  auto* button = window->findChild<QToolButton*>(QStringLiteral("btn2"));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->defaultAction()->text(), QStringLiteral("  我的新闻  "));
  EXPECT_EQ(button->toolTip(), QStringLiteral("列出所有关键词的最新新闻和网页"));
  // The statistics are reached through the menu while their button stays hidden.
  EXPECT_TRUE(window->findChild<QAction*>(QStringLiteral("N42"))->isEnabled());

  auto* pgc1 = window->findChild<QTabWidget*>(QStringLiteral("pgc1"));
  ASSERT_EQ(pgc1->count(), 3);
  EXPECT_EQ(pgc1->tabText(0), QStringLiteral("关键词"));
  EXPECT_EQ(pgc1->currentIndex(), 0);

  // Status-bar panels: 30, 30, 15, 15 and 10 per cent.
  window->show();
  auto* statusBar = window->findChild<QFrame*>(QStringLiteral("StatusBar1"));
  // At width 1000 the 30, 30, 15, 15 and 10 per cent split gives 300, 300, 150, 150 and 100, each
  // panel starting where the previous one ends.
  statusBar->resize(1000, 33);
  QList<int> widths;
  QList<int> lefts;
  for (int i = 0; i < 5; ++i) {
    const auto* panel = window->findChild<QFrame*>(QStringLiteral("StatusBar1Panel%1").arg(i));
    widths << panel->width();
    lefts << panel->x();
  }
  EXPECT_EQ(widths, QList<int>({300, 300, 150, 150, 100}));
  EXPECT_EQ(lefts, QList<int>({0, 300, 600, 750, 900}));

  // Toolbar hide and show.
  auto* panel1 = window->findChild<QWidget*>(QStringLiteral("Panel1"));
  // N31 hides the tool bar panel and unchecks N30; triggering N30 shows it again and checks it.
  window->findChild<QAction*>(QStringLiteral("N31"))->trigger();
  EXPECT_FALSE(panel1->isVisible());
  EXPECT_FALSE(window->findChild<QAction*>(QStringLiteral("N30"))->isChecked());
  window->findChild<QAction*>(QStringLiteral("N30"))->trigger();
  EXPECT_TRUE(panel1->isVisible());
  EXPECT_TRUE(window->findChild<QAction*>(QStringLiteral("N30"))->isChecked());
}

// Every menu of the bar with its items in order: name, caption and whether it
// can be chosen once the window runs; separators as "|" and their name.
TEST_F(MainWindowTest, MenuBarKeepsItsItemsCaptionsAndOrder) {
  folder_.CreateDatabase();
  auto window = MakeWindow();
  ASSERT_EQ(window->InitSystem(), TfrmMain::StartState::Running);

  QStringList menus;
  for (QAction* top : window->menuBar()->actions()) {
    QStringList items{top->text()};
    for (QAction* item : top->menu()->actions())
      items << (item->isSeparator() ? QStringLiteral("|") + item->objectName()
                                    : item->objectName() + QLatin1Char(' ') + item->text() +
                                          (item->isEnabled() ? QString() : QStringLiteral(" (off)")));
    menus << items.join(QLatin1Char(','));
  }
  EXPECT_EQ(menus,
            QStringList({
                " 文件(&F) ,N11 保存页面&,N14 打印页面&,N27 刷新页面&,|,N12 导出关键词&,N13 导入关键词&,"
                "N44 导出常用网址&,N45 导入常用网址&,|,N57 导出信息源网站&,N58 导入信息源网站&,|,"
                "N53 退出系统&",
                " 查看(&V) ,N16 我的新闻&,N20 微博话题&,|,mySubscriptionsItem 我的订阅&,|,N42 关键词分析&,|,"
                "N60 收藏夹&,|N34,N17 股市行情&,|,N30 显示工具栏&,N31 隐藏工具栏&",
                " 工具(&T) ,N25 交易软件&,N26 关闭交易&,|N37,N50 管理信息源&,|,"
                "N68 管理分类栏目&,N28 管理关键词&,|,N51 清除历史数据&,|,N106 订阅栏目设置&,"
                "N107 订阅网页管理&,|,N23 系统设置&,|,N90 监测主采集程序&,N64 监测自定义信息源采集&,|,"
                "N66 引入旧版数据&",
                " 帮助(&H) ,N69 帮助文件&",
            }));
}

TEST_F(MainWindowTest, ClosingWritesZoomAndAsksThenStoresTheGeometry) {
  folder_.CreateDatabase();
  auto window = MakeWindow();
  ASSERT_EQ(window->InitSystem(), TfrmMain::StartState::Running);
  window->showNormal();
  window->resize(800, 600);
  window->MainBrowser().SetZoom(130);

  // The zoom is written before the question, so a refused close still stores 130 in news.ini.
  prompts_.answers = {false};
  window->close();
  EXPECT_EQ(settings::ReadIniValue(folder_.File("news.ini"), "sys", "zoom"), "130");
  ASSERT_EQ(prompts_.asked.size(), 1);
  EXPECT_EQ(prompts_.asked[0], QStringLiteral("退出系统确认|     您确定要退出岚杉新闻定制系统么?     "));
  EXPECT_EQ(ended_, 0);
  // After a refusal nothing ends and the window stays visible.
  EXPECT_TRUE(window->isVisible());

  prompts_.answers = {true};
  window->MainBrowser().SetZoom(120);
  window->close();
  // After a yes the program ender runs once, the new zoom 120 is written and the 800 by 600 size
  // goes into sysset.
  EXPECT_EQ(ended_, 1);
  EXPECT_EQ(settings::ReadIniValue(folder_.File("news.ini"), "sys", "zoom"), "120");
  store::Database db(folder_.File("news.mdb"));
  EXPECT_EQ(db.QueryInt("select mainwidth from sysset"), 800);
  EXPECT_EQ(db.QueryInt("select mainheight from sysset"), 600);
}

TEST_F(MainWindowTest, LeavingByTheCommandKeepsTheStoredGeometry) {
  {
    auto db = folder_.CreateDatabase();
    // A stored size of zero makes the window open maximized.
    db->Execute("update sysset set mainwidth=0, mainheight=0");
  }
  // A stored zoom, so the start zoom does not follow the screen's width.
  settings::WriteIniValue(folder_.File("news.ini"), "sys", "zoom", "110");
  auto window = MakeWindow();
  ASSERT_EQ(window->InitSystem(), TfrmMain::StartState::Running);
  EXPECT_TRUE(window->OpensMaximized());
  window->showNormal();
  window->resize(700, 500);
  prompts_.answers = {true};
  // Leaving through N53 ends the program but leaves the stored size at 0, unlike closing the
  // window.
  window->findChild<QAction*>(QStringLiteral("N53"))->trigger();
  EXPECT_EQ(ended_, 1);
  store::Database db(folder_.File("news.mdb"));
  EXPECT_EQ(db.QueryInt("select mainwidth from sysset"), 0);
  EXPECT_EQ(settings::ReadIniValue(folder_.File("news.ini"), "sys", "zoom"), "110");
}

} // namespace
} // namespace lanshan::gui::testing

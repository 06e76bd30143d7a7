// The running program collects by itself: a program folder whose news.ini
// points the search services at fake ones on 127.0.0.1 fills newstab from the
// window's own collector lines, the main monitor shows each line's progress,
// and a refresh puts the new items on the portal page.
#include "collect/fixture_services.h"
#include "core/text/gbk_codec.h"
#include "gui/app/main_window.h"
#include "gui_test_support.h"

#include <QAction>
#include <QDateTime>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>

namespace lanshan::gui::testing {
namespace {

using collect::testing::Entry;
using collect::testing::FixtureServices;

// The local time the given number of hours back, in the form the entries carry. For example, 2
// hours means 7200 seconds earlier.
std::string HoursAgo(int hours) {
  return QDateTime::currentDateTime()
      .addSecs(-3600 * hours)
      .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
      .toStdString();
}

std::int64_t StoredItems(const ProgramFolder& folder) {
  // Opens news.mdb on every call, so each poll in the waits below reads what the collector has
  // stored by then.
  store::Database db(folder.File("news.mdb"));
  return db.QueryInt("select count(1) from newstab where keyword = ?", std::string("新能源"));
}

// One category with the enabled keyword 新能源 of every source, and news.ini
// pointing every service at the fixtures.
void PrepareFolder(ProgramFolder& folder, const FixtureServices& web, bool lineTwoOnly = false) {
  {
    // The database is filled and closed inside the braces before news.ini is written. The category
    // 行业 gets iord 1 and one enabled keyword, 新能源, with source 全部.
    auto db = folder.CreateDatabase();
    db->Execute("insert into clstab(cls, iord) values(?, 1)", std::string("行业"));
    db->Execute("insert into keystrings(keyword, clsid, isvalid, source) values(?, ?, 1, '全部')",
                std::string("新能源"), db->LastInsertId());
    // Switches the news, blog and bbs sources off and tieba and weibo on, leaving only the line
    // the second test watches.
    if (lineTwoOnly) db->Execute("update sysset set news=0, blog=0, bbs=0, tieba=1, weibo=1");
  }
  // The [hosts] section gets one "key=base" line for each entry of web.Hosts(). The [sys] section
  // is left empty.
  std::string ini = "[sys]\n[hosts]\n";
  for (const auto& [key, base] : web.Hosts())
    ini += key + "=" + base + "\n";
  folder.WriteText("news.ini", QByteArray::fromStdString(ini));
}

// A fatal assertion here only leaves this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
// The window is sized and shown, the main monitor is opened with N90, and BitBtn3 makes it follow
// from now on.
void StartWatchingTheMainMonitor(TfrmMain& window) {
  window.SetProgramEnder([] {});
  ASSERT_EQ(window.InitSystem(), TfrmMain::StartState::Running);
  window.resize(1000, 700);
  window.show();
  window.findChild<QAction*>(QStringLiteral("N90"))->trigger();       // the main monitor…
  window.findChild<QPushButton*>(QStringLiteral("BitBtn3"))->click(); // …watching from now on
}

TEST(CollectingWindow, FillsNewstabFromTheFakeServicesAndShowsIt) {
  FixtureServices web;
  const std::vector<Entry> entries{
      {web.Url("/a/1.html"), "<em>新能源</em>汽车销量再创新高", "证券时报", HoursAgo(1), "摘要一"},
      {web.Url("/a/2.html"), "光伏企业布局<em>新能源</em>储能", "上海证券报", HoursAgo(2), "摘要二"},
  };
  // 360 and baidu serve the same two entries. The wait below expects 2 stored rows, not 4, because
  // both services return the same two URLs.
  for (const char* service : {"360", "baidu"})
    web.SetFor(service, "新能源", 1,
               service == std::string("360") ? collect::testing::Page360(entries)
                                             : collect::testing::PageBaidu(entries));

  ProgramFolder folder;
  PrepareFolder(folder, web);
  ScriptedPrompts prompts;
  TfrmMain window(folder.Path(), prompts);
  ASSERT_NO_FATAL_FAILURE(StartWatchingTheMainMonitor(window));

  // The lines start by themselves a few seconds after start-up.
  ASSERT_TRUE(QTest::qWaitFor([&] { return StoredItems(folder) == 2; }, 120000));
  auto* memo = window.findChild<QPlainTextEdit*>(QStringLiteral("Memo2"));
  // Memo2 must show a line mentioning the keyword, waiting up to a minute.
  ASSERT_TRUE(QTest::qWaitFor([&] { return memo->toPlainText().contains(QStringLiteral("新能源")); }, 60000))
      << memo->toPlainText().toStdString();

  // btnTry rewrites image/news.htm, which is read back as GBK. A failed decode gives an empty
  // text, so both checks then fail.
  window.findChild<QAction*>(QStringLiteral("btnTry"))->trigger();
  QFile page(QString::fromStdString(folder.File("image/news.htm")));
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  const QString text =
      QString::fromStdString(text::DecodeCharset(page.readAll().toStdString(), "GBK").value_or(""));
  EXPECT_TRUE(text.contains(QStringLiteral("汽车销量再创新高")));
  EXPECT_TRUE(text.contains(QStringLiteral("光伏企业布局")));
}

TEST(CollectingWindow, LineTwoFillsNewstabFromTiebaAndMicroblogs) {
  FixtureServices web;
  const std::string recent =
      QDateTime::currentDateTime().addSecs(-3600).toString(QStringLiteral("yyyy-MM-dd hh:mm")).toStdString();
  // The tieba page is keyed on the GBK-with-references form of 新能源, while baiduwb uses the plain
  // keyword.
  web.SetFor("tieba", text::ToGbkWithReferences("新能源"), 1,
             collect::testing::PageTieba({{"/p/1", "<em>新能源</em>板块午后拉升", "股票", recent, "甲"}}));
  web.SetFor("baiduwb", "新能源", 1,
             collect::testing::PageMicroblog(
                 {{web.Url("/w/1"), "<em>新能源</em>车企公布月度交付量", "新浪微博", "5分钟前", ""}}, false));

  ProgramFolder folder;
  PrepareFolder(folder, web, true);
  ScriptedPrompts prompts;
  TfrmMain window(folder.Path(), prompts);
  ASSERT_NO_FATAL_FAILURE(StartWatchingTheMainMonitor(window));

  ASSERT_TRUE(QTest::qWaitFor([&] { return StoredItems(folder) == 2; }, 120000));
  auto* memo = window.findChild<QPlainTextEdit*>(QStringLiteral("Memo3"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return memo->toPlainText().contains(QStringLiteral("新能源")); }, 60000))
      << memo->toPlainText().toStdString();
  store::Database db(folder.File("news.mdb"));
  // One tieba row and one microblog row, which together are the 2 items waited for above.
  EXPECT_EQ(db.QueryInt("select count(1) from newstab where newstype in ('贴吧', '微博')"), 2);
}

TEST(CollectingWindow, WebsiteCrawlerFillsNewstabFromAnInfoSource) {
  FixtureServices web;
  net::testing::LocalServer site;
  // The page links two articles, and only the first title contains the keyword.
  site.Http().Get("/index.htm", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<body><a href=\"/a/1.htm\">新能源电池产能扩张计划公布</a><a "
                    "href=\"/a/2.htm\">无关的文章标题</a></body>",
                    "text/html; charset=utf-8");
  });
  site.Start();

  ProgramFolder folder;
  PrepareFolder(folder, web);
  {
    store::Database db(folder.File("news.mdb"));
    // news and blog are off and the source's idepth is 0. The single row expected comes from the
    // info source, marked with userdefine=1.
    db.Execute("update sysset set news=0, blog=0");
    db.Execute("insert into websource (webname, website, newstype, idepth) values (?, ?, ?, 0)",
               std::string("甲站"), site.Url("/index.htm"), std::string("新闻"));
  }
  ScriptedPrompts prompts;
  TfrmMain window(folder.Path(), prompts);
  ASSERT_NO_FATAL_FAILURE(StartWatchingTheMainMonitor(window));

  ASSERT_TRUE(QTest::qWaitFor([&] { return StoredItems(folder) == 1; }, 120000));
  store::Database db(folder.File("news.mdb"));
  EXPECT_EQ(db.QueryInt("select count(1) from newstab where userdefine=1 and source=? and url=?",
                        std::string("甲站"), site.Url("/a/1.htm")),
            1);
}

TEST(CollectingWindow, SubscriptionCrawlerStoresTheNewLinksOfASubscribedPage) {
  FixtureServices web;
  net::testing::LocalServer site;
  site.Http().Get("/list.htm", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<body><a href=\"/a/1.htm\">订阅页面上的一篇新文章</a></body>",
                    "text/html; charset=utf-8");
  });
  site.Start();

  ProgramFolder folder;
  PrepareFolder(folder, web);
  {
    store::Database db(folder.File("news.mdb"));
    // Collection mode 极速采集 is set, and the page 要闻 is filed under topic 财经, whose id is taken just
    // after its insert.
    db.Execute("update sysset set news=0, blog=0, OrderCjfs=?", std::string("极速采集"));
    db.Execute("insert into OrderTop (TopName, iord) values (?, 2)", std::string("财经"));
    db.Execute("insert into OrderPage (webname, website, topid) values (?, ?, ?)", std::string("要闻"),
               site.Url("/list.htm"), db.LastInsertId());
  }
  ScriptedPrompts prompts;
  TfrmMain window(folder.Path(), prompts);
  ASSERT_NO_FATAL_FAILURE(StartWatchingTheMainMonitor(window));

  const auto stored = [&] {
    store::Database db(folder.File("news.mdb"));
    // Counts rows in blogstab, not newstab, with source 要闻 and zt 0.
    return db.QueryInt("select count(1) from blogstab where source=? and zt=0", std::string("要闻"));
  };
  ASSERT_TRUE(QTest::qWaitFor([&] { return stored() == 1; }, 120000));
}

} // namespace
} // namespace lanshan::gui::testing

/*
 * Drives RunOrderPass, one pass of the subscription collector, against a local SubscriptionSite
 * and a fresh NewsFolder database, then reads blogstab and OrderPage back to check what was stored
 * and stamped. Each Run builds a CollectorContext over the folder's database, the shared
 * SettingsStore and recording events, and copies the context's counts out after the pass. Tests
 * can also pass a stop token and a clock. Subscriptions are OrderPage rows under an OrderTop
 * category, and stored items are blogstab rows. The last test calls SubscriptionItems::Store and
 * Known directly, without a pass.
 */
#include "core/collect/order_thread.h"

#include "core/collect/collector_lines.h"
#include "core/collect/subscription_items.h"
#include "core/net/fetch.h"
#include "fixture_services.h"
#include "subscription_site.h"

#include <gtest/gtest.h>

#include <atomic>

#include <map>
#include <optional>
#include <stop_token>
#include <string>
#include <unordered_set>
#include <vector>

namespace lanshan::collect {
namespace {

using namespace testing::pass_suite;
using testing::ArticlePage;
using testing::Link;
using testing::ListPage;
using testing::SubscriptionSite;

// Text form of At(12, 0, 3), the fixture's default clock: items stored without a page date take it
// as dtime, and each crawled page takes it as its cjdt stamp.
constexpr char kNow[] = "2026-03-10 12:00:03";

// days is the age window: the store refuses items dated more than that many days before now, as
// the last test shows with the same 3.
settings::Settings OrderSettings() {
  settings::Settings s;
  s.days = 3;
  s.OrderCjfs = "极速采集";
  s.crawlgap = 0;
  return s;
}

// Mirrors the columns Rows selects, in the same order; zt starts at -1 so that a stored unread 0
// can be told from an unset field.
struct StoredRow {
  std::int64_t keyid = 0;
  std::string title, dtime, url, source, cjdate, nrzy;
  std::int64_t zt = -1;
};

class OrderPassTest : public ::testing::Test {
protected:
  // Every test gets one category, so Subscribe has a topid to fall back on.
  OrderPassTest() { topId = AddCategory("财经"); }

  std::int64_t AddCategory(const std::string& name) {
    folder.Db().Execute("INSERT INTO OrderTop (TopName, iord) VALUES (?, 2)", name);
    return folder.Db().LastInsertId();
  }
  // A top of 0 means the fixture's category. When cjdt is given, a second UPDATE marks the page as
  // crawled at that time, which puts it after never-crawled pages in the pass order.
  std::int64_t Subscribe(const std::string& name, const std::string& website,
                         std::optional<std::string> cjdt = std::nullopt, std::int64_t top = 0) {
    folder.Db().Execute("INSERT INTO OrderPage (webname, website, topid) VALUES (?, ?, ?)", name, website,
                        top ? top : topId);
    const auto id = folder.Db().LastInsertId();
    if (cjdt) folder.Db().Execute("UPDATE OrderPage SET cjdt=? WHERE id=?", *cjdt, id);
    return id;
  }
  // Copies the current settings, changes only the mode and publishes them, so the next Run reads
  // the new mode. In this mode the pass fetches new linked articles and takes their dates.
  void QuickMode() {
    auto s = *store.Current();
    s.OrderCjfs = kQuickCollect;
    store.Publish(s);
  }
  // A fresh context per Run means counts hold only that pass's figures.
  PassResult Run(
      std::stop_token stop = {}, const Clock& clock = [] { return At(12, 0, 3); }) {
    CollectorContext ctx{folder.Db(), store, events, {}, std::move(stop)};
    const auto result = RunOrderPass(ctx, clock);
    counts = ctx.counts;
    return result;
  }
  // ORDER BY id gives insertion order, which the tests compare against list order.
  std::vector<StoredRow> Rows() {
    std::vector<StoredRow> rows;
    auto q = folder.Db().Prepare("SELECT keyid, title, dtime, url, source, cjdate, nrzy, zt FROM blogstab "
                                 "ORDER BY id");
    while (q.Step())
      rows.push_back({q.Int(0), q.Text(1), q.Text(2), q.Text(3), q.Text(4), q.Text(5), q.Text(6), q.Int(7)});
    return rows;
  }
  std::vector<std::string> Titles() {
    std::vector<std::string> titles;
    for (const auto& row : Rows())
      titles.push_back(row.title);
    return titles;
  }
  // Keyed by title, so two rows with the same title would keep only the later date; the tests use
  // distinct titles.
  std::map<std::string, std::string> DatesByTitle() {
    std::map<std::string, std::string> dates;
    for (const auto& row : Rows())
      dates[row.title] = row.dtime;
    return dates;
  }
  std::string Stamp(std::int64_t pageId) {
    return folder.Db().QueryText("SELECT cjdt FROM OrderPage WHERE id=?", pageId);
  }
  std::string Url(const std::string& path) { return site.Url(path); }

  SubscriptionSite site;
  NewsFolder folder;
  settings::SettingsStore store{OrderSettings()};
  RecordingEvents events{true, kOrderLineName};
  PassCounts counts;
  std::int64_t topId = 0;
};

// A wide character weighs one and an ASCII letter or space a half, and only a weight of seven or
// more is stored. So six wide characters fail and seven pass, and thirteen letters fail while
// fourteen pass.
TEST_F(OrderPassTest, TitlesOfWeightSevenAreStoredSixAreNot) {
  struct Case {
    const char* title;
    bool stored;
  };
  const Case cases[] = {
      {"六个字的标题", false},   {"七个字的新标题", true}, {"abcdefghijklm", false}, // 13 ASCII: 6
      {"abcdefghijklmn", true},  {"A股 市场 大涨", false},                           // 6½
      {"A股市场大涨了吗", true},                                                     // 7½
  };
  std::vector<Link> links;
  for (std::size_t i = 0; i < std::size(cases); ++i)
    links.push_back({"/w/" + std::to_string(i) + ".html", cases[i].title});
  site.Page("/list.html", ListPage(links));
  Subscribe("列表页", Url("/list.html"));
  EXPECT_EQ(Run(), PassResult::Worked);
  std::vector<std::string> expected;
  for (const auto& c : cases)
    if (c.stored) expected.push_back(c.title);
  EXPECT_EQ(Titles(), expected);
}

// The relative links resolve against the list page's directory. Each item gets the page id as
// keyid, the page name as source and the clock's day as cjdate. The second pass stores nothing
// because every address is already known.
TEST_F(OrderPassTest, TenNewLinksStoredDatedNowAndNoneAgain) {
  std::vector<Link> links;
  for (int i = 0; i < 10; ++i)
    links.push_back({"a/" + std::to_string(i) + ".html", "第" + std::to_string(i) + "条新闻的完整标题"});
  site.Page("/news/list.html", ListPage(links));
  const auto page = Subscribe("要闻列表", Url("/news/list.html"));

  EXPECT_EQ(Run(), PassResult::Worked);
  EXPECT_EQ(counts.stored, 10);
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(rows[i].keyid, page);
    EXPECT_EQ(rows[i].title, links[i].title);
    EXPECT_EQ(rows[i].url, Url("/news/a/" + std::to_string(i) + ".html"));
    EXPECT_EQ(rows[i].dtime, kNow);
    EXPECT_EQ(rows[i].source, "要闻列表");
    EXPECT_EQ(rows[i].cjdate, "2026-03-10");
    EXPECT_EQ(rows[i].nrzy, "");
    EXPECT_EQ(rows[i].zt, 0); // unread
  }
  EXPECT_EQ(Stamp(page), kNow);

  EXPECT_EQ(Run(), PassResult::Worked);
  EXPECT_EQ(counts.stored, 0);
  EXPECT_EQ(Rows().size(), 10u);
  // No linked page is ever fetched in this mode, and the crawler writes no monitor line.
  EXPECT_EQ(site.Requests(), (std::vector<std::string>{"/news/list.html", "/news/list.html"}));
  EXPECT_TRUE(events.Lines().empty());
}

// The first page's shared link is stored under it. Its known link is skipped by address although
// its title differs, and its copy link is skipped by title. On the second page the shared link is
// then known, so only its own link is added, and rows[0] is the row inserted above.
TEST_F(OrderPassTest, KnownLinksAndTitlesCountForEverySubscription) {
  // A stored item of some other page: its address and its title are both taken.
  folder.Db().Execute(
      "INSERT INTO blogstab (keyid, title, dtime, url, source, cjdate) VALUES (999, ?, ?, ?, ?, ?)",
      "早已收藏的旧文章标题", "2026-03-09 10:00:00", Url("/known.html"), "旧页", "2026-03-09");
  site.Page("/first.html", ListPage({{"/shared.html", "两个页面都列出的文章"},
                                     {"/known.html", "换了标题的旧文章链接地址"},
                                     {"/copy.html", "早已收藏的旧文章标题"}}));
  site.Page("/second.html",
            ListPage({{"/shared.html", "两个页面都列出的文章"}, {"/own.html", "只在这一页出现的文章"}}));
  // Crawled longer ago waits longer: the never-crawled page goes first.
  const auto second = Subscribe("乙页", Url("/second.html"), "2026-03-10 11:00:00", AddCategory("行业"));
  const auto first = Subscribe("甲页", Url("/first.html"));

  EXPECT_EQ(Run(), PassResult::Worked);
  EXPECT_EQ(site.Requests(), (std::vector<std::string>{"/first.html", "/second.html"}));
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1].url, Url("/shared.html"));
  EXPECT_EQ(rows[1].keyid, first);
  EXPECT_EQ(rows[2].url, Url("/own.html"));
  EXPECT_EQ(rows[2].keyid, second);
  EXPECT_EQ(rows[2].source, "乙页");
}

// Dates come from the article text or its published_time meta. An item older than the days window
// or on an impossible day is dropped, a future date is stored as now, and a list page or a missing
// page is not an article. The light title is below the weight rule and the .pdf link is never
// requested. The address listed twice is fetched once.
TEST_F(OrderPassTest, QuickModeKeepsArticlesWithADate) {
  QuickMode();
  site.Page("/dated.html", ArticlePage("发布时间：2026年3月9日 08:30"));
  site.Page("/undated.html", ArticlePage("来源：本站"));
  site.Page("/stated.html",
            R"(<head><meta property="article:published_time" content="2026-03-09 06:45"></head>)" +
                ArticlePage("来源：本站"));
  site.Page("/old.html", ArticlePage("2026-03-01 09:00"));
  site.Page("/future.html", ArticlePage("2026-03-12 10:00:00"));
  site.Page("/no-such-day.html", ArticlePage("2026-02-30 10:00"));
  site.Page("/index.html", ListPage({{"/a.html", "一"}, {"/b.html", "二"}})); // a list, not an article
  site.Page("/brief.html", "<body>2026-03-10 07:15 短讯</body>");
  site.Page("/list.html", ListPage({
                              {"/dated.html", "带有日期的文章"},
                              {"/dated.html", "同一地址再列一次"}, // handled once
                              {"/undated.html", "没有日期的文章"},
                              {"/stated.html", "头部写明日期的文章"},
                              {"/old.html", "日期太旧的文章"},
                              {"/future.html", "日期在未来的文章"},
                              {"/no-such-day.html", "二月三十日的文章"},
                              {"/index.html", "像文章的栏目页"},
                              {"/gone.html", "已经删除的文章"},
                              // Over 10 units of weight: an article whatever its text.
                              {"/brief.html", "标题很长的短讯不看正文也算文章"},
                              {"/light.html", "短标题"},
                              {"/paper.pdf", "附件下载的文件"},
                          }));
  Subscribe("快讯", Url("/list.html"));

  EXPECT_EQ(Run(), PassResult::Worked);
  EXPECT_EQ(DatesByTitle(), (std::map<std::string, std::string>{
                                {"带有日期的文章", "2026-03-09 08:30:00"},
                                {"头部写明日期的文章", "2026-03-09 06:45:00"},
                                {"日期在未来的文章", kNow},
                                {"标题很长的短讯不看正文也算文章", "2026-03-10 07:15:00"},
                            }));
  EXPECT_EQ(site.Hits("/dated.html"), 1);
  EXPECT_EQ(site.Hits("/light.html"), 0);
  EXPECT_EQ(site.Hits("/paper.pdf"), 0);

  // Stored links are known now and not fetched again; the others are tried once more.
  EXPECT_EQ(Run(), PassResult::Worked);
  EXPECT_EQ(counts.stored, 0);
  EXPECT_EQ(Rows().size(), 4u);
  EXPECT_EQ(site.Hits("/dated.html"), 1);
  EXPECT_EQ(site.Hits("/undated.html"), 2);
}

// The pre-inserted row is the only one left: /copy.html is fetched, then refused at the store for
// its title.
TEST_F(OrderPassTest, QuickModeFetchesOnlyNewHeavyLinks) {
  QuickMode();
  folder.Db().Execute(
      "INSERT INTO blogstab (keyid, title, dtime, url, source, cjdate) VALUES (9, ?, ?, ?, ?, ?)",
      "已经收藏过的文章", "2026-03-09 10:00:00", Url("/known.html"), "旧页", "2026-03-09");
  site.Page("/copy.html", ArticlePage("2026-03-10 08:00"));
  site.Page("/list.html",
            ListPage({{"/known.html", "地址已经收藏的文章"}, {"/copy.html", "已经收藏过的文章"}}));
  Subscribe("快讯", Url("/list.html"));
  EXPECT_EQ(Run(), PassResult::Worked);
  EXPECT_EQ(Rows().size(), 1u);
  // The new-link test comes before any request; the title test only at the store.
  EXPECT_EQ(site.Hits("/known.html"), 0);
  EXPECT_EQ(site.Hits("/copy.html"), 1);
}

// Frameset frames and iframes of the subscribed page, including one on another site, are read for
// links and stored under the page. They come before the page's own links, and left.html's frames
// are not followed.
TEST_F(OrderPassTest, FramesOfAnySiteOneLevelDeep) {
  SubscriptionSite other;
  other.Page("/ads.html", ListPage({{"/o/1.html", "别的网站框架里的文章"}}));
  site.Page("/left.html",
            ListPage({{"/l/1.html", "同站框架里的第一篇"}},
                     // Frames of a frame are not entered, even one back to the page.
                     "<iframe src=\"deep.html\"></iframe><iframe src=\"index.html\"></iframe>"));
  site.Page("/deep.html", ListPage({{"/d/1.html", "框架里的框架中的文章"}}));
  site.Page("/index.html",
            ListPage({{"/i/1.html", "订阅页面自己的文章"}},
                     "<frameset><frame src=\"left.html\" name=\"l\"></frameset>"
                     // A frame that fails ends only itself.
                     "<iframe src=\"about:blank\"></iframe><iframe src=\"/missing.html\"></iframe>"
                     "<iframe src=\"" +
                         other.Url("/ads.html") + "\" width=0></iframe>"));
  const auto page = Subscribe("首页", Url("/index.html"));

  EXPECT_EQ(Run(), PassResult::Worked);
  EXPECT_EQ(Titles(),
            (std::vector<std::string>{"同站框架里的第一篇", "别的网站框架里的文章", "订阅页面自己的文章"}));
  EXPECT_EQ(Rows()[1].url, other.Url("/o/1.html"));
  EXPECT_EQ(Rows()[1].keyid, page);
  EXPECT_EQ(site.Hits("/deep.html"), 0);
  EXPECT_EQ(site.Hits("/index.html"), 1);
}

// Concatenates part the given number of times.
std::string Repeat(const std::string& part, std::size_t times) {
  std::string out;
  out.reserve(part.size() * times);
  for (std::size_t i = 0; i < times; ++i)
    out += part;
  return out;
}

TEST_F(OrderPassTest, BadPagesAndLinksEndQuietly) {
  const std::string longTitle = Repeat("很长的标题", 700); // 10.5 KB
  site.Redirect("/loop.htm", "/loop.htm");
  site.Page("/huge.htm", "<body>" + ListPage({{"/h.html", "超大页面里的文章"}}) +
                             std::string(net::kMaxBodyBytes, 'x') + "</body>");
  site.Page("/large.htm",
            ListPage({{"/g/1.html", "大页面开头的文章"}}) + std::string(net::kMaxBodyBytes - 4096, 'x'));
  std::string binary;
  for (int i = 0; i < 256 * 1024; ++i)
    binary.push_back(static_cast<char>((i * 7919) % 256));
  site.Page("/binary.htm", binary, "application/octet-stream");
  site.Page("/schemes.htm", ListPage({{"javascript:open('x.html')", "脚本地址的文章标题"},
                                      {"mailto:a@example.com", "邮件地址的文章标题"},
                                      {"data:text/html,<b>x</b>", "数据地址的文章标题"},
                                      {"file:///etc/passwd", "本机文件的文章标题"},
                                      {"ftp://127.0.0.1/a.html", "其他协议的文章标题"}}));
  site.Page("/self.htm", ListPage(std::vector<Link>(10000, {"/self.htm", "链接到自己的页面"})));
  // GBK without a charset: 新闻 four times.
  site.Page("/gbk.htm", "<body><a href=\"/gbk/1.html\">" + Repeat("\xD0\xC2\xCE\xC5", 4) + "</a></body>",
            "text/html");
  site.Page("/title.htm", ListPage({{"/t/1.html", longTitle}}));
  for (const char* path : {"/loop.htm", "/huge.htm", "/large.htm", "/binary.htm", "/schemes.htm", "/self.htm",
                           "/gbk.htm", "/title.htm"})
    Subscribe(path, Url(path));

  for (int pass = 1; pass <= 2; ++pass) {
    EXPECT_EQ(Run(), PassResult::Worked);
    EXPECT_EQ(counts.stored, pass == 1 ? 3 : 0);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"大页面开头的文章", "新闻新闻新闻新闻", longTitle}));
  }
  for (const auto& path : site.Requests())
    EXPECT_EQ(path.find("passwd"), std::string::npos) << path;
  // One request per pass: none of its 10000 self-links is fetched.
  EXPECT_EQ(site.Hits("/self.htm"), 2);
}

// The request for /a2.html still happens but its item is not stored. /a3.html and the next
// subscription are never requested.
TEST_F(OrderPassTest, StopBetweenLinksEndsThePassWithNothingHalfDone) {
  QuickMode();
  std::stop_source stop;
  site.Page("/a1.html", ArticlePage("2026-03-10 08:00"));
  site.Page("/a2.html", ArticlePage("2026-03-10 09:00"));
  site.Page("/a3.html", ArticlePage("2026-03-10 10:00"));
  site.OnRequest("/a2.html", [&] { stop.request_stop(); });
  site.Page("/list.html", ListPage({{"/a1.html", "第一篇有日期的文章"},
                                    {"/a2.html", "第二篇有日期的文章"},
                                    {"/a3.html", "第三篇有日期的文章"}}));
  site.Page("/next.html", ListPage({{"/n1.html", "下一个订阅页的文章"}}));
  const auto page = Subscribe("快讯", Url("/list.html"));
  Subscribe("下一页", Url("/next.html"), "2026-03-10 11:00:00");

  EXPECT_EQ(Run(stop.get_token()), PassResult::Stopped);
  EXPECT_EQ(Titles(), (std::vector<std::string>{"第一篇有日期的文章"}));
  EXPECT_EQ(site.Hits("/a3.html"), 0);
  EXPECT_EQ(site.Hits("/next.html"), 0);
  // Not crawled to its end: it keeps its turn for the next pass.
  EXPECT_EQ(Stamp(page), "");
}

// Requests made before the list arrives leave listed false, so the stop comes from the first clock
// read after it.
TEST_F(OrderPassTest, StopAmongTheLinksKeepsTheItemsStoredBefore) {
  std::stop_source stop;
  site.Page("/list.html", ListPage({{"/a1.html", "第一篇列表里的文章"},
                                    {"/a2.html", "第二篇列表里的文章"},
                                    {"/a3.html", "第三篇列表里的文章"}}));
  const auto page = Subscribe("要闻", Url("/list.html"));
  // Once the page has come, the clock is first read to date the first item:
  // the stop comes while it is stored.
  std::atomic<bool> listed{false};
  site.OnRequest("/list.html", [&] { listed = true; });
  const auto stopOnFirstRead = [&] {
    if (listed) stop.request_stop();
    return At(12, 0, 3);
  };
  EXPECT_EQ(Run(stop.get_token(), stopOnFirstRead), PassResult::Stopped);
  EXPECT_EQ(counts.stored, 1);
  // Committed, as another connection sees.
  EXPECT_EQ(folder.Open()->QueryText("SELECT title FROM blogstab"), "第一篇列表里的文章");
  EXPECT_EQ(folder.Open()->QueryInt("SELECT count(*) FROM blogstab"), 1);
  EXPECT_EQ(Stamp(page), "");
}

// A stop raised while the list is fetched drops that page's links and ends the pass before the
// next page.
TEST_F(OrderPassTest, StopWhileAPageIsFetchedStoresNothing) {
  std::stop_source stop;
  site.Page("/first.html", ListPage({{"/f1.html", "第一个订阅页的文章"}}));
  site.Page("/second.html", ListPage({{"/s1.html", "第二个订阅页的文章"}}));
  site.OnRequest("/first.html", [&] { stop.request_stop(); });
  Subscribe("甲", Url("/first.html"));
  Subscribe("乙", Url("/second.html"), "2026-03-10 11:00:00");
  EXPECT_EQ(Run(stop.get_token()), PassResult::Stopped);
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(site.Hits("/second.html"), 0);
}

// The second page is deleted over another connection while the first is fetched. The pass skips
// it, so a page is crawled only if it still exists when its turn comes.
TEST_F(OrderPassTest, APageDeletedDuringThePassIsNotCrawled) {
  site.Page("/first.html", ListPage({{"/f1.html", "第一个订阅页的文章"}}));
  site.Page("/second.html", ListPage({{"/s1.html", "第二个订阅页的文章"}}));
  Subscribe("甲", Url("/first.html"));
  const auto second = Subscribe("乙", Url("/second.html"), "2026-03-10 11:00:00");
  site.OnRequest("/first.html", [&] { folder.Open()->Execute("DELETE FROM OrderPage WHERE id=?", second); });
  EXPECT_EQ(Run(), PassResult::Worked);
  EXPECT_EQ(Titles(), (std::vector<std::string>{"第一个订阅页的文章"}));
  EXPECT_EQ(site.Hits("/second.html"), 0);
}

// With no pages the pass has nothing to do. A refused connection and a blank address both count as
// unanswered, so the result is NothingAnswered rather than NothingToDo.
TEST_F(OrderPassTest, NoPageAndNoAnswer) {
  EXPECT_EQ(Run(), PassResult::NothingToDo);
  const auto dead = Subscribe("不通", "http://127.0.0.1:9/list.html");
  const auto blank = Subscribe("空白", "  ");
  EXPECT_EQ(Run(), PassResult::NothingAnswered);
  // Failed pages are stamped too: they wait their turn like the others.
  EXPECT_EQ(Stamp(dead), kNow);
  EXPECT_EQ(Stamp(blank), kNow);
  EXPECT_TRUE(Rows().empty());
}

// ---- the store on its own ----

TEST_F(OrderPassTest, StoreRefusesBlankBadAndOldItems) {
  // The cases run in order on one SubscriptionItems, so "same url" and "same title" are tested
  // against the row stored by "quotes kept". Address and title are compared without regard to
  // case. The cutoff is three days before now: 11:00 that day is refused and 13:00 is kept.
  const text::LocalDateTime now{2026, 3, 10, 12, 0, 3};
  SubscriptionItems items(folder.Db());
  struct Case {
    const char* name;
    SubscriptionItem item;
    SubscriptionStore expected;
  };
  const Case cases[] = {
      {"blank title", {1, "  ", "http://e.cn/1.html", "2026-03-10", "甲"}, SubscriptionStore::Refused},
      {"blank url", {1, "标题", " ", "2026-03-10", "甲"}, SubscriptionStore::Refused},
      {"blank date", {1, "标题", "http://e.cn/2.html", "", "甲"}, SubscriptionStore::Refused},
      {"no such day", {1, "标题", "http://e.cn/3.html", "2026-02-30", "甲"}, SubscriptionStore::Refused},
      {"too old", {1, "标题", "http://e.cn/4.html", "2026-03-07 11:00", "甲"}, SubscriptionStore::Refused},
      {"quotes kept",
       {1, "it's \"标题\"", "http://e.cn/5.html?a='1'", "2026-03-07 13:00", "甲"},
       SubscriptionStore::Stored},
      {"same url",
       {2, "另一个标题", "HTTP://E.CN/5.html?a='1'", "2026-03-10", "乙"},
       SubscriptionStore::Duplicate},
      {"same title",
       {2, "IT'S \"标题\"", "http://e.cn/6.html", "2026-03-10", "乙"},
       SubscriptionStore::Duplicate},
  };
  for (const auto& c : cases)
    EXPECT_EQ(items.Store(c.item, now, 3), c.expected) << c.name;
  ASSERT_EQ(Rows().size(), 1u);
  EXPECT_EQ(Rows()[0].url, "http://e.cn/5.html?a='1'");
  // Known answers with the stored spelling of each matching address, not the spelling asked for.
  EXPECT_EQ(items.Known({"http://e.cn/6.html", "HTTP://E.CN/5.html?a='1'"}),
            (std::unordered_set<std::string>{"http://e.cn/5.html?a='1'"}));
  EXPECT_TRUE(items.Known({}).empty());
}

} // namespace
} // namespace lanshan::collect

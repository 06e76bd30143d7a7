/*
 * Tests the 360 News site search collector at two levels. SiteRestriction and SiteQueryText build
 * the quoted query with its site clause, and ParseSiteSearchPage splits a result page into
 * entries. RunSiteSearchPass walks each website and keyword pair against the fixture services and
 * stores rows in newstab. The SiteSearchTest fixture publishes settings with an empty multiKey,
 * seeds websites and keywords in a NewsFolder, and runs every pass with a clock fixed by At(12, 0,
 * 3), so future dates and the collection date are predictable. Result pages are served per page
 * number through web.Set, and web.Requests records what each pass asked.
 */
#include "core/collect/site_search.h"

#include "core/collect/item_rules.h"
#include "core/text/title_similarity.h"
#include "fixture_services.h"
#include "site_search_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lanshan::collect {
namespace {

using namespace testing::pass_suite;

using testing::SiteEntry;
using testing::SitePage;

// ---- the query text and the site clause ----

struct RestrictionCase {
  const char* website;
  int mode;
  const char* expected;
};

TEST(SiteRestrictionTest, HostWithoutWwwOrTheWholeDomain) {
  const RestrictionCase cases[] = {
      {"http://www.Example.com/news/", 0, "example.com"},
      {"http://www.example.com", 1, "example.com"},
      {"https://www.example.com/a/b.html", 0, "example.com"},
      {"http://news.example.com.cn/", 0, "news.example.com.cn"},
      {"news.example.com/x", 1, "news.example.com"},
      {"http://news.example.com.cn/", kDeepCollect, "example.com.cn"},
      {"http://www.example.com/", kDeepCollect, "example.com"},
      {"http://example.com/", kDeepCollect, "example.com"},
      {"http://192.168.1.2/", kDeepCollect, "192.168.1.2"},
      {"", 0, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SiteRestriction(c.website, c.mode), c.expected) << c.website << " mode " << c.mode;
}

struct QueryCase {
  const char* keyword;
  const char* website;
  int mode;
  const char* expected; // "" for nothing
};

// Each whitespace-separated word is quoted after any quotes around it are stripped. A keyword that
// leaves no word, whether blank, empty or only quotes, yields no query, which value_or shows as
// "".
TEST(SiteQueryTextTest, EveryWordQuotedThenTheSiteClause) {
  const QueryCase cases[] = {
      {"锂矿 涨价", "http://www.example.com/", 0, "\"锂矿\" \"涨价\" site:(example.com)"},
      {"锂矿 涨价", "http://news.example.com.cn/", kDeepCollect, "\"锂矿\" \"涨价\" site:(example.com.cn)"},
      {" \"锂矿\" ", "http://www.example.com/", 1, "\"锂矿\" site:(example.com)"},
      {"\"\"", "http://www.example.com/", 0, ""},
      {"   ", "http://www.example.com/", 0, ""},
      {"", "http://www.example.com/", 0, ""},
  };
  for (const auto& c : cases) {
    const auto query = SiteQueryText(c.keyword, c.website, c.mode);
    EXPECT_EQ(query.value_or(""), c.expected) << c.keyword;
  }
}

// ---- the result page ----

TEST(SiteSearchPageTest, EntriesInPageOrder) {
  // Titles keep their <em> markup exactly as served, and the source text sits in the same span as
  // the date.
  const auto parsed = ParseSiteSearchPage(
      SitePage({{"http://a.example.com/1.html", "<em>锂矿</em>价格", "2026-03-10 09:00:00", "新华网"},
                {"http://a.example.com/2.html", "无高亮", "2026-03-09", "人民网 2026"}}));
  EXPECT_FALSE(parsed.noResults);
  ASSERT_EQ(parsed.entries.size(), 2u);
  EXPECT_EQ(parsed.entries[0].url, "http://a.example.com/1.html");
  EXPECT_EQ(parsed.entries[0].title, "<em>锂矿</em>价格");
  EXPECT_EQ(parsed.entries[0].date, "2026-03-10 09:00:00");
  EXPECT_EQ(parsed.entries[1].title, "无高亮");
  // Everything from the first " 20" on is the date text.
  EXPECT_EQ(parsed.entries[1].date, "2026 2026-03-09");
}

// The loop only asks that each malformed page give noResults or at most one entry. It covers a
// half page, a megabyte of '<', an empty block and a stray end tag.
TEST(SiteSearchPageTest, BadPagesEndQuietly) {
  const std::string one = SitePage({{"http://a/1", "<em>x</em>", "2026-03-10"}});
  const std::string cases[] = {
      "",
      "ab",
      "<html>no markers at all</html>",
      one.substr(0, one.size() / 2),        // truncated mid-block
      std::string(1 << 20, '<'),            // noise
      "<li class=\"res-list\"></li>",       // a blank block
      "</li><li class=\"res-list\">x</li>", // an end before the first block
  };
  for (const auto& page : cases) {
    const auto parsed = ParseSiteSearchPage(page);
    EXPECT_TRUE(parsed.noResults || parsed.entries.size() <= 1u) << page.substr(0, 60);
  }
  // An empty page counts as having no results, not as a page with zero entries.
  EXPECT_TRUE(ParseSiteSearchPage("").noResults);
}

// A thousand blocks all parse, in page order, up to the last URL.
TEST(SiteSearchPageTest, AThousandBlocks) {
  std::vector<SiteEntry> entries;
  for (int n = 0; n < 1000; ++n)
    entries.push_back({"http://a/" + std::to_string(n), "<em>t</em>" + std::to_string(n), "2026-03-10"});
  const auto parsed = ParseSiteSearchPage(SitePage(entries));
  ASSERT_EQ(parsed.entries.size(), 1000u);
  EXPECT_EQ(parsed.entries.back().url, "http://a/999");
}

// ---- the pass against the fixture services ----

std::vector<std::string> Column(store::Database& db, const std::string& column) {
  // Column returns one newstab column as text for every row in id order, which is the order the
  // pass stored them.
  std::vector<std::string> values;
  // The column name is pasted into the SQL, so only fixed names from these tests belong here.
  auto q = db.Prepare("SELECT " + column + " FROM newstab ORDER BY id");
  while (q.Step())
    values.push_back(q.Text(0));
  return values;
}

class SiteSearchTest : public ::testing::Test {
protected:
  // The store is republished with multiKey empty. With that setting, duplicate titles are judged
  // within the same keyword, as DuplicatesByKeywordOrEverywhere shows against kCollectOnce.
  SiteSearchTest() {
    auto s = testing::CollectSettings(true, true, 5);
    s.multiKey = "";
    store.Publish(s);
  }
  // Each Run builds a fresh context whose stop token never fires. It copies ctx.counts out because
  // the context ends with the call.
  PassResult Run() {
    CollectorContext ctx{folder.Db(), store, events, web.Hosts(), std::stop_token()};
    // The fixed clock makes a future entry store as 2026-03-10 12:00:03 and sets cjdate to
    // 2026-03-10.
    const auto result = RunSiteSearchPass(ctx, [] { return At(12, 0, 3); });
    lastCounts = ctx.counts;
    return result;
  }
  std::int64_t AddWebsite(const std::string& name, const std::string& site, const std::string& kind,
                          int mode) {
    folder.Db().Execute("INSERT INTO websource (webname, website, newstype, idepth) VALUES (?, ?, ?, ?)",
                        name, site, kind, mode);
    return folder.Db().LastInsertId();
  }
  std::string Url(int n) { return web.Url("/n/" + std::to_string(n)); }
  // Publish copies the current settings, applies the change to the copy and publishes it, so the
  // next Run sees the change.
  void Publish(const std::function<void(settings::Settings&)>& change) {
    auto s = *store.Current();
    change(s);
    store.Publish(s);
  }

  FixtureServices web;
  NewsFolder folder;
  settings::SettingsStore store{testing::CollectSettings(true, true, 5)};
  RecordingEvents events;
  PassCounts lastCounts;
};

// Two websites times three enabled keywords give six page-1 requests, website by website and in
// keyword order. The keyword marked false is never asked, and the keyword tied to another source
// is still asked for every website.
TEST_F(SiteSearchTest, TwoWebsitesThreeKeywordsAskPageOneSixTimes) {
  AddWebsite("甲网", "http://www.jia.com/", "新闻", 0);
  // kDeepCollect widens news.yi.com.cn to yi.com.cn in the site clause.
  AddWebsite("乙网", "http://news.yi.com.cn/", "论坛", kDeepCollect);
  folder.AddKeyword("铜");
  folder.AddKeyword("铝", true, "新浪"); // any source
  folder.AddKeyword("锌 价格");
  folder.AddKeyword("停用", false);
  web.Set("360", 1, SitePage({}));
  EXPECT_EQ(Run(), PassResult::Worked);
  const auto requests = web.Requests("360");
  // Every pair's page 1 has no results: its page 2 is never asked.
  ASSERT_EQ(requests.size(), 6u);
  std::vector<std::string> queries;
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(requests[i].page, 1);
    EXPECT_EQ(requests[i].path, "/360/ns");
    EXPECT_EQ(requests[i].params.at("src"), "newhome");
    EXPECT_EQ(requests[i].params.at("tn"), "newstitle");
    queries.push_back(requests[i].params.at("q"));
  }
  EXPECT_EQ(queries,
            (std::vector<std::string>{"\"铜\" site:(jia.com)", "\"铝\" site:(jia.com)",
                                      "\"锌\" \"价格\" site:(jia.com)", "\"铜\" site:(yi.com.cn)",
                                      "\"铝\" site:(yi.com.cn)", "\"锌\" \"价格\" site:(yi.com.cn)"}));
}

// Page 1 loses the entry without highlight, the non-http link and the blank title. The entry dated
// after the clock is kept with the clock's time. Page 2 is read, but page 3 is never asked, which
// gives two requests and three rows.
TEST_F(SiteSearchTest, StoredRowsColumnByColumnAndNothingTwice) {
  AddWebsite("甲网", "http://www.jia.com/", "行业", 0);
  const auto keyid = folder.AddKeyword("铜");
  web.Set("360", 1,
          SitePage({{Url(1), "<em>铜</em>价创新高", DateText(10, 9)},
                    {Url(2), "铝价回落", DateText(10, 9)},                   // no highlight
                    {"ftp://x/3", "<em>铜</em>非网页链接", DateText(10, 9)}, // not http
                    {Url(4), "<EM>铜</EM>矿减产消息", DateText(12, 9)},      // future: stored as now
                    {Url(5), "   ", DateText(10, 9)}}));                     // blank title
  web.Set("360", 2, SitePage({{Url(6), "<em>铜</em>库存下降明显", DateText(10, 8)}}));
  web.Set("360", 3, SitePage({{Url(7), "<em>铜</em>第三页不该读到", DateText(10, 8)}}));
  EXPECT_EQ(Run(), PassResult::Worked);
  EXPECT_EQ(lastCounts.stored, 3);
  EXPECT_EQ(
      Column(folder.Db(), "title"),
      (std::vector<std::string>{"<em>铜</em>价创新高", "<EM>铜</EM>矿减产消息", "<em>铜</em>库存下降明显"}));
  // bt is the title with its highlight tags removed, whether they are <em> or <EM>.
  EXPECT_EQ(Column(folder.Db(), "bt"),
            (std::vector<std::string>{"铜价创新高", "铜矿减产消息", "铜库存下降明显"}));
  EXPECT_EQ(Column(folder.Db(), "url"), (std::vector<std::string>{Url(1), Url(4), Url(6)}));
  EXPECT_EQ(Column(folder.Db(), "dtime"),
            (std::vector<std::string>{DateText(10, 9), "2026-03-10 12:00:03", DateText(10, 8)}));
  EXPECT_EQ(Column(folder.Db(), "source"), (std::vector<std::string>(3, "甲网")));
  EXPECT_EQ(Column(folder.Db(), "newstype"), (std::vector<std::string>(3, "行业")));
  EXPECT_EQ(Column(folder.Db(), "keyword"), (std::vector<std::string>(3, "铜")));
  EXPECT_EQ(Column(folder.Db(), "cjdate"), (std::vector<std::string>(3, "2026-03-10")));
  EXPECT_EQ(Column(folder.Db(), "keyid"), (std::vector<std::string>(3, std::to_string(keyid))));
  EXPECT_EQ(Column(folder.Db(), "userdefine"), (std::vector<std::string>(3, "1")));
  EXPECT_EQ(web.Requests("360").size(), 2u);
  EXPECT_TRUE(events.Lines().empty());

  // The second pass finds the same pages and stores nothing.
  EXPECT_EQ(Run(), PassResult::Worked);
  EXPECT_EQ(lastCounts.stored, 0);
  EXPECT_EQ(folder.Db().QueryInt("SELECT count(*) FROM newstab"), 3);
}

// An entry older than the window in first place stops the pair at once. Neither the newer entry
// after it nor page 2 is taken.
TEST_F(SiteSearchTest, AnOldFirstEntryEndsThePair) {
  AddWebsite("甲网", "http://www.jia.com/", "新闻", 0);
  folder.AddKeyword("铜");
  web.Set("360", 1,
          SitePage({{Url(1), "<em>铜</em>旧闻一则", DateText(1, 9)},
                    {Url(2), "<em>铜</em>新闻", DateText(10, 9)}}));
  web.Set("360", 2, SitePage({{Url(3), "<em>铜</em>第二页", DateText(10, 8)}}));
  Run();
  EXPECT_EQ(web.Requests("360").size(), 1u);
  EXPECT_EQ(folder.Db().QueryInt("SELECT count(*) FROM newstab"), 0);
}

// A date that does not convert drops the rest of page 1, even the good entry after it. Page 2 is
// still asked, and its entry is stored.
TEST_F(SiteSearchTest, ADateThatDoesNotConvertEndsOnlyThePage) {
  AddWebsite("甲网", "http://www.jia.com/", "新闻", 0);
  folder.AddKeyword("铜");
  web.Set("360", 1,
          SitePage({{Url(1), "<em>铜</em>日期坏了", "2026年13月40日"},
                    {Url(2), "<em>铜</em>之后一条", DateText(10, 9)}}));
  web.Set("360", 2, SitePage({{Url(3), "<em>铜</em>第二页照读", DateText(10, 8)}}));
  Run();
  EXPECT_EQ(Column(folder.Db(), "url"), std::vector<std::string>{Url(3)});
}

TEST_F(SiteSearchTest, DuplicatesByKeywordOrEverywhere) {
  AddWebsite("甲网", "http://www.jia.com/", "新闻", 0);
  folder.AddKeyword("铜");
  // The first seeded row has the same title under the same keyword but a different link.
  folder.Db().Execute("INSERT INTO newstab (keyword, title, bt, url, newstype) VALUES (?, ?, ?, ?, ?)", "铜",
                      "<em>铜</em>同题异链", "铜同题异链", "http://elsewhere/1", "新闻");
  // The second seeded row has Url(2) under another keyword, so with an empty multiKey it does not
  // block the new entry.
  folder.Db().Execute("INSERT INTO newstab (keyword, title, bt, url, newstype) VALUES (?, ?, ?, ?, ?)",
                      "别的词", "别的词下的标题", "别的词下的标题", Url(2), "新闻");
  web.Set("360", 1,
          SitePage({{Url(1), "<em>铜</em>同题异链", DateText(10, 9)},            // same title, same keyword
                    {Url(2), "<em>铜</em>链接相同标题不同", DateText(10, 9)}})); // same link, other keyword
  Run();
  EXPECT_EQ(folder.Db().QueryInt("SELECT count(*) FROM newstab WHERE userdefine=1"), 1);
  EXPECT_EQ(folder.Db().QueryInt("SELECT count(*) FROM newstab WHERE url=?", Url(2)), 2);

  // Only the pass's own row is deleted, and both seeded rows stay. Under kCollectOnce the link
  // match across keywords now blocks Url(2) as well.
  folder.Db().Execute("DELETE FROM newstab WHERE userdefine=1");
  Publish([](settings::Settings& s) { s.multiKey = kCollectOnce; });
  Run();
  EXPECT_EQ(folder.Db().QueryInt("SELECT count(*) FROM newstab WHERE userdefine=1"), 0);
}

// With exact title matching, the title must hold every keyword word. 铜价上涨 lacks 库存 and is dropped.
TEST_F(SiteSearchTest, ExactTitleMatchWantsEveryWord) {
  AddWebsite("甲网", "http://www.jia.com/", "新闻", 0);
  folder.AddKeyword("铜 库存");
  Publish([](settings::Settings& s) {
    s.wbuser = kExactMatch;
    s.wbpwd = kTitleMatch;
  });
  web.Set("360", 1,
          SitePage({{Url(1), "<em>铜</em>价上涨", DateText(10, 9)},
                    {Url(2), "<em>铜</em><em>库存</em>下降", DateText(10, 9)}}));
  Run();
  EXPECT_EQ(Column(folder.Db(), "url"), std::vector<std::string>{Url(2)});
}

// The near-duplicate check leaves out stored rows of type 微博. Entry 1 is stored despite an
// identical title there, while entry 2 is dropped as close to the 论坛 row.
TEST_F(SiteSearchTest, NearDuplicatesSkipMicroblogsOnly) {
  AddWebsite("甲网", "http://www.jia.com/", "新闻", 0);
  folder.AddKeyword("铜");
  folder.Db().Execute("INSERT INTO newstab (keyword, title, bt, url, newstype) VALUES (?, ?, ?, ?, ?)", "铜",
                      "铜价今日大幅上涨三个百分点", "x1", "http://w/1", "微博");
  folder.Db().Execute("INSERT INTO newstab (keyword, title, bt, url, newstype) VALUES (?, ?, ?, ?, ?)", "铜",
                      "铝厂停产检修公告发布", "x2", "http://w/2", "论坛");
  web.Set("360", 1,
          SitePage({{Url(1), "<em>铜</em>价今日大幅上涨三个百分点", DateText(10, 9)},
                    {Url(2), "<em>铝厂</em>停产检修公告发布", DateText(10, 9)}}));
  Run();
  EXPECT_EQ(folder.Db().QueryInt("SELECT count(*) FROM newstab WHERE userdefine=1"), 1);
  EXPECT_EQ(folder.Db().QueryInt("SELECT count(*) FROM newstab WHERE url=?", Url(1)), 1);
}

// A similarity exactly equal to simnum is stored, so only a value strictly above it blocks an
// entry.
TEST_F(SiteSearchTest, NearOnlyAboveSimnum) {
  AddWebsite("甲网", "http://www.jia.com/", "新闻", 0);
  folder.AddKeyword("铜");
  folder.Db().Execute("INSERT INTO newstab (keyword, title, bt, url, newstype) VALUES (?, ?, ?, ?, ?)", "铜",
                      "甲乙丙丁戊己庚辛", "甲乙丙丁戊己庚辛", "http://w/1", "新闻");
  // Four of eight characters differ: exactly 0.75, with simnum 75.
  ASSERT_EQ(text::TitleSimilarity("<em>甲乙丙丁</em>子丑寅卯", "甲乙丙丁戊己庚辛"), 0.75);
  web.Set("360", 1, SitePage({{Url(1), "<em>甲乙丙丁</em>子丑寅卯", DateText(10, 9)}}));
  Run();
  EXPECT_EQ(Column(folder.Db(), "url"), (std::vector<std::string>{"http://w/1", Url(1)}));
}

// The result page may sit behind a redirect, which the page fetch follows.
TEST_F(SiteSearchTest, ARedirectToTheResultPageIsFollowed) {
  AddWebsite("甲网", "http://www.jia.com/", "新闻", 0);
  folder.AddKeyword("铜");
  web.Set("360", 1, SitePage({{Url(1), "<em>铜</em>价创新高", DateText(10, 9)}}));
  web.FailDirect("360", 1);
  EXPECT_EQ(Run(), PassResult::Worked);
  EXPECT_EQ(Column(folder.Db(), "url"), std::vector<std::string>{Url(1)});
}

// A quote-only keyword yields no query, so its pair is skipped without a request. The pass then
// reports NothingAnswered, not NothingToDo.
TEST_F(SiteSearchTest, QuoteOnlyKeywordAsksNothing) {
  AddWebsite("甲网", "http://www.jia.com/", "新闻", 0);
  folder.AddKeyword("\"\"");
  EXPECT_EQ(Run(), PassResult::NothingAnswered);
  EXPECT_TRUE(web.Requests().empty());
}

// An empty website list or an empty keyword list, keywords living in keystrings, gives NothingToDo
// before any request.
TEST_F(SiteSearchTest, NoWebsiteOrNoKeywordIsNothingToDo) {
  EXPECT_EQ(Run(), PassResult::NothingToDo);
  folder.AddKeyword("铜");
  EXPECT_EQ(Run(), PassResult::NothingToDo);
  folder.Db().Execute("DELETE FROM keystrings");
  AddWebsite("甲网", "http://www.jia.com/", "新闻", 0);
  EXPECT_EQ(Run(), PassResult::NothingToDo);
  EXPECT_TRUE(web.Requests().empty());
}

// A failed page 1 does not end the pair, so both pages are asked and none is answered.
TEST_F(SiteSearchTest, UnansweredRequestsAreNothingAnswered) {
  AddWebsite("甲网", "http://www.jia.com/", "新闻", 0);
  folder.AddKeyword("铜");
  CollectorContext ctx{folder.Db(), store, events, testing::UnreachableHosts(), std::stop_token()};
  EXPECT_EQ(RunSiteSearchPass(ctx, [] { return At(12, 0, 3); }), PassResult::NothingAnswered);
  EXPECT_EQ(ctx.counts.asked, 2); // a failed page 1 is followed by page 2
  EXPECT_EQ(ctx.counts.answered, 0);
}

TEST_F(SiteSearchTest, AGbkPageIsReadAsGbk) {
  AddWebsite("甲网", "http://www.jia.com/", "新闻", 0);
  folder.AddKeyword("铜");
  // "<em>铜</em>价上涨" in GBK bytes.
  web.Set("360", 1,
          SitePage({{Url(1), "<em>\xcd\xad</em>\xbc\xdb\xc9\xcf\xd5\xc7", DateText(10, 9), "xin"}}));
  // The stored title comes back as UTF-8, so the page bytes were read as GBK.
  Run();
  EXPECT_EQ(Column(folder.Db(), "title"), std::vector<std::string>{"<em>铜</em>价上涨"});
}

// The stop is checked before the first request, so a stop already requested returns Stopped with
// the request log empty.
TEST_F(SiteSearchTest, AStopBeforeTheFirstRequestAsksNothing) {
  AddWebsite("甲网", "http://www.jia.com/", "新闻", 0);
  folder.AddKeyword("铜");
  std::stop_source stop;
  stop.request_stop();
  CollectorContext ctx{folder.Db(), store, events, web.Hosts(), stop.get_token()};
  EXPECT_EQ(RunSiteSearchPass(ctx, [] { return At(12, 0, 3); }), PassResult::Stopped);
  EXPECT_TRUE(web.Requests().empty());
}

} // namespace
} // namespace lanshan::collect

/*
 * Drives the line-two pass, RunBbsPass, against FixtureServices, which serve pages set per service
 * and page number and record every request. Keywords and stored rows live in a NewsFolder
 * database, settings in a SettingsStore, and monitor lines in RecordingEvents. Each pass gets a
 * clock that reads 12:00 plus the chosen second, so relative times such as 5分钟前 become fixed
 * stamps. The page parsers are also fed broken, huge and marker-only pages. A second block checks
 * how StoreIfNew treats a similarity exactly at simnum for line one and for line two.
 */
#include "core/collect/bbs_thread.h"

#include "core/collect/microblog_search.h"
#include "core/collect/recent_titles.h"
#include "core/collect/site_search.h"
#include "core/collect/tieba_search.h"
#include "core/text/gbk_codec.h"
#include "core/text/title_similarity.h"
#include "fixture_services.h"
#include "line_two_pages.h"
#include "line_two_rows.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace lanshan::collect {
namespace {

using namespace testing::pass_suite;

using testing::LineTwoSettings;
using testing::Row;
using testing::Rows;

// A line must match in full, so the monitor tests compare whole lines verbatim.
bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class BbsThreadTest : public ::testing::Test {
protected:
  // A default stop token never asks for a stop, so the pass runs to its end. The lambda fixes the
  // clock so that stored times can be predicted.
  PassResult Pass(int second = 4) {
    CollectorContext ctx{folder.Db(), store, events, web.Hosts(), std::stop_token()};
    return RunBbsPass(ctx, [second] { return At(12, 0, second); });
  }

  FixtureServices web;
  NewsFolder folder;
  // The store starts with both line-two services on; tests Publish other settings before calling
  // Pass.
  settings::SettingsStore store{LineTwoSettings(true, true)};
  // Lines are recorded with the 'bbsthread|' prefix that MonitorLines looks for.
  RecordingEvents events{true, "bbsthread"};
};

// Without any keyword the pass returns before contacting any service.
TEST_F(BbsThreadTest, NoKeywordIsNothingToDo) {
  EXPECT_EQ(Pass(), PassResult::NothingToDo);
  EXPECT_TRUE(web.Requests().empty());
}

// With a keyword but no enabled service, the pass reports NothingAnswered and sends no request.
TEST_F(BbsThreadTest, EveryServiceOffAsksNothing) {
  store.Publish(LineTwoSettings(false, false));
  folder.AddKeyword("港股");
  EXPECT_EQ(Pass(), PassResult::NothingAnswered);
  EXPECT_TRUE(web.Requests().empty());
}

// Only the plain keyword is searched, so each service gets exactly one request. The loop checks
// that cjdt2 is set for that id and empty for the other two.
TEST_F(BbsThreadTest, OnlyKeywordsOfAllSourcesAreSearchedAndStamped) {
  const auto kept = folder.AddKeyword("港股");
  folder.AddKeyword("期货", false);
  folder.AddKeyword("债券", true, "新浪");
  Pass();
  EXPECT_EQ(web.Requests("tieba").size(), 1u);
  EXPECT_EQ(web.Requests("baiduwb").size(), 1u);
  auto q = folder.Db().Prepare("SELECT id, coalesce(cjdt2,'') FROM keystrings ORDER BY id");
  while (q.Step())
    EXPECT_EQ(q.Text(1).empty(), q.Int(0) != kept) << q.Int(0);
}

// Blank and quotes-only keywords yield no query, so no request is sent.
TEST_F(BbsThreadTest, EmptyOrQuotesOnlyKeywordRequestsNothing) {
  folder.AddKeyword("  ");
  folder.AddKeyword("\"\"");
  Pass();
  EXPECT_TRUE(web.Requests().empty());
}

// Two of the seven results are stored. The reply, the blank title, the bad date and the two
// earliest dates are dropped, while DateText(9, 23, 30) is kept. The title keeps <em> and bt drops
// it; the source is the forum name plus 贴吧, and the url joins the service base with the result
// path.
TEST_F(BbsThreadTest, TiebaStoresPostsColumnByColumn) {
  store.Publish(LineTwoSettings(true, false));
  const auto id = folder.AddKeyword("港股");
  web.Set("tieba", 1,
          testing::PageTieba({
              {"/p/1", "今日<em>港股</em>大涨", "股吧", DateText(10, 9), "甲"},
              {"/p/2", "回复:今日<em>港股</em>大涨", "股吧", DateText(10, 9), "乙"},
              {"/p/3", "  ", "股吧", DateText(10, 9), "丙"},
              {"/p/4", "<em>港股</em>坏日期", "股吧", "2013年13月40日", "丁"},
              {"/p/5", "<em>港股</em>通资金", "恒生", DateText(9, 23, 30), "戊"},
              {"/p/6", "<em>港股</em>旧帖", "股吧", DateText(1, 8), "己"},
              {"/p/7", "<em>港股</em>更旧", "股吧", DateText(9, 8), "庚"},
          }));
  EXPECT_EQ(Pass(), PassResult::Worked);
  const auto rows = Rows(folder.Db());
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].keyword, "港股");
  EXPECT_EQ(rows[0].keyid, id);
  EXPECT_EQ(rows[0].title, "今日<em>港股</em>大涨");
  EXPECT_EQ(rows[0].bt, "今日港股大涨");
  EXPECT_EQ(rows[0].dtime, DateText(10, 9));
  EXPECT_EQ(rows[0].url, web.Url("/tieba") + "/p/1");
  EXPECT_EQ(rows[0].source, "股吧贴吧");
  EXPECT_EQ(rows[0].newstype, "贴吧");
  EXPECT_EQ(rows[0].nrzy, "");
  EXPECT_EQ(rows[0].cjdate, "");
  EXPECT_EQ(rows[1].source, "恒生贴吧");
  const auto requests = web.Requests("tieba");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].path, "/tieba/f/search/res");
  // The query is sent as the keyword's GBK form, asking for 100 results from page 1.
  EXPECT_EQ(requests[0].params.at("qw"), text::ToGbkWithReferences("港股"));
  EXPECT_EQ(requests[0].params.at("rn"), "100");
  EXPECT_EQ(requests[0].params.at("pn"), "1");
  EXPECT_EQ(requests[0].params.at("only_thread"), "1");
  EXPECT_EQ(requests[0].params.at("isnew"), "1");
}

// Spaces are trimmed and each GBK byte becomes a lower-case %xx. With exact match each word is
// quoted as %22 and words are joined by '+'. A keyword of nothing but quotes and spaces gives no
// query at all.
TEST_F(BbsThreadTest, TiebaQueryIsGbkPercentEncoded) {
  settings::Settings s = LineTwoSettings(true, false);
  EXPECT_EQ(TiebaQuery(" 港股 ", s), "%b8%db%b9%c9");
  s.wbuser = kExactMatch;
  EXPECT_EQ(TiebaQuery("港股 恒指", s), "%22%b8%db%b9%c9%22+%22%ba%e3%d6%b8%22");
  EXPECT_EQ(TiebaQuery("\" \"", s), std::nullopt);
}

// Six entries on two pages store five rows; the first entry has no readable time and is dropped.
// Times count back from 12:00:04. 5分钟前 gives 11:55:04, <b>3</b>小时前 gives 09:00:04 once its tag is
// dropped, and 10秒前 gives the clock's own time. 2天前 gives two days earlier at 12:00:04, and an
// unreadable time such as abc分钟前 takes the previous entry's time.
TEST_F(BbsThreadTest, MicroblogReadsRelativeTimesAndTheLastPage) {
  store.Publish(LineTwoSettings(false, true, 5));
  const auto id = folder.AddKeyword("港股");
  web.Set(
      "baiduwb", 1,
      testing::PageMicroblog(
          {
              {web.Url("/w/0"), "没有时间的第一条<em>港股</em>", "新浪微博", "刚才", ""},
              {web.Url("/w/1"), "五分钟前的<em>港股</em>", "新浪微博", "5分钟前", ""},
              {web.Url("/w/2"), "恒生科技指数成分股调整公告<em>港股</em>", "腾讯微博", "<b>3</b>小时前", ""},
              {web.Url("/w/3"), "跟着上一条的日期<em>港股</em>", "腾讯微博", "abc分钟前", ""},
              {web.Url("/w/4"), "美联储议息会议前夕的<em>港股</em>市场情绪观察", "腾讯微博", "10秒前", ""},
          },
          true));
  web.Set("baiduwb", 2,
          testing::PageMicroblog(
              {{web.Url("/w/5"), "南向资金连续十日净流入<em>港股</em>通", "新浪微博", "2天前", ""}}, false));
  // Page 2 is marked as the last, so page 3 is never asked for; the assertions below see two
  // requests, the second with pn=100.
  web.Set("baiduwb", 3,
          testing::PageMicroblog({{web.Url("/w/6"), "不该请求", "新浪微博", "1天前", ""}}, true));
  Pass();
  const auto rows = Rows(folder.Db());
  ASSERT_EQ(rows.size(), 5u);
  // nrzy keeps the whole face block with its tags, bt is the same block without <em>, and title is
  // the bare text.
  const std::string face = "<div class=\"weibo_face\"><a target=\"_blank\" href=\"" + web.Url("/w/1") +
                           "\">五分钟前的<em>港股</em></a></div>";
  EXPECT_EQ(rows[0].title, "五分钟前的港股");
  EXPECT_EQ(rows[0].nrzy, face);
  EXPECT_EQ(rows[0].bt, "<div class=\"weibo_face\"><a target=\"_blank\" href=\"" + web.Url("/w/1") +
                            "\">五分钟前的港股</a></div>");
  EXPECT_EQ(rows[0].url, web.Url("/w/1"));
  EXPECT_EQ(rows[0].dtime, "2026-03-10 11:55:04");
  EXPECT_EQ(rows[0].source, "新浪微博");
  EXPECT_EQ(rows[0].newstype, "微博");
  EXPECT_EQ(rows[0].keyid, id);
  EXPECT_EQ(rows[0].cjdate, "");
  EXPECT_EQ(rows[1].dtime, "2026-03-10 09:00:04");
  EXPECT_EQ(rows[2].title, "跟着上一条的日期港股");
  EXPECT_EQ(rows[2].dtime, "2026-03-10 09:00:04");
  EXPECT_EQ(rows[3].dtime, "2026-03-10 12:00:04");
  EXPECT_EQ(rows[4].dtime, "2026-03-08 12:00:04");
  const auto requests = web.Requests("baiduwb");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].params.at("tn"), "baiduwb");
  // The microblog query sends the keyword as it is, not GBK-encoded.
  EXPECT_EQ(requests[0].params.at("wd"), "港股");
  EXPECT_EQ(requests[1].params.at("pn"), "100");
}

TEST_F(BbsThreadTest, MicroblogTitleIsTheFirst66WidthUnits) {
  store.Publish(LineTwoSettings(false, true, 1));
  folder.AddKeyword("港股");
  std::string text;
  for (int i = 0; i < 40; ++i)
    text += "港";
  web.Set("baiduwb", 1,
          testing::PageMicroblog({{web.Url("/w/1"), "a" + text, "新浪微博", "1分钟前", ""}}, false));
  Pass();
  const auto rows = Rows(folder.Db());
  ASSERT_EQ(rows.size(), 1u);
  // Each 港 is three UTF-8 bytes, hence substr(0, 32 * 3) after the one-byte a.
  EXPECT_EQ(rows[0].title, "a" + text.substr(0, 32 * 3)); // 1 + 32 × 2 = 65: no half character
}

// Two entries with one title and different urls store a single row.
TEST_F(BbsThreadTest, MicroblogWithTheSameTitleIsADuplicateWhateverItsUrl) {
  store.Publish(LineTwoSettings(false, true, 1));
  folder.AddKeyword("港股");
  web.Set("baiduwb", 1,
          testing::PageMicroblog({{web.Url("/w/1"), "同一条<em>港股</em>微博", "新浪微博", "1分钟前", ""},
                                  {web.Url("/w/2"), "同一条<em>港股</em>微博", "新浪微博", "2分钟前", ""}},
                                 false));
  Pass();
  EXPECT_EQ(Rows(folder.Db()).size(), 1u);
}

// The near-duplicate test reads the keyword's 1,000 microblogs of the latest
// dates, whatever order they were stored in.
TEST_F(BbsThreadTest, MicroblogNearDuplicatesAreTheNewestByDate) {
  store.Publish(LineTwoSettings(false, true, 1));
  const auto id = folder.AddKeyword("港股");
  web.Set("baiduwb", 1,
          testing::PageMicroblog(
              {{web.Url("/w/1"), "恒生科技指数今日收涨百分之三<em>港股</em>", "新浪微博", "1分钟前", ""}},
              false));
  struct Case {
    bool similarStoredFirst; // then 1,000 others stored after it
    std::string similarDate, othersDate;
    bool stored;
  };
  // In the first case the similar title has the latest date though it was stored first, so it is
  // among the 1,000 read and the new microblog is a near duplicate. In the second it was stored
  // last but is older than all 1,000 others, so it is not read and the new one is stored.
  const std::vector<Case> cases = {
      {true, DateText(10, 11), DateText(9, 8), false}, // the latest date, the oldest row
      {false, DateText(1, 8), DateText(10, 8), true},  // the newest row, older than 1,000 others
  };
  for (const Case& c : cases) {
    auto& db = folder.Db();
    // Each case starts from an empty table.
    db.Execute("DELETE FROM newstab");
    const auto addSimilar = [&] {
      db.Execute(
          "INSERT INTO newstab (keyword, keyid, newstype, title, dtime, url) VALUES (?, ?, ?, ?, ?, ?)",
          "港股", id, "微博", "恒生科技指数今日收涨百分之二港股", c.similarDate, "http://w/similar");
    };
    if (c.similarStoredFirst) addSimilar();
    // The 1,000 unrelated rows are committed together in one transaction.
    store::Transaction batch(db);
    for (int n = 0; n < 1000; ++n)
      db.Execute(
          "INSERT INTO newstab (keyword, keyid, newstype, title, dtime, url) VALUES (?, ?, ?, ?, ?, ?)",
          "港股", id, "微博", "无关" + std::to_string(n), c.othersDate, "http://w/o" + std::to_string(n));
    batch.Commit();
    if (!c.similarStoredFirst) addSimilar();
    Pass();
    EXPECT_EQ(db.QueryInt("SELECT count(*) FROM newstab WHERE url=?", web.Url("/w/1")), c.stored ? 1 : 0)
        << c.similarDate;
  }
}

// At second 4, Google, Bing, tieba and microblog store one row each; at second 9, Baidu real-time
// adds a fifth. Repeating a second stores nothing more, so the counts read 4, 4, 5, 5.
TEST_F(BbsThreadTest, TwoPassesOfEveryServiceStoreNothingTwice) {
  settings::Settings all = LineTwoSettings(true, true);
  all.bbs = true;
  all.news = true;
  store.Publish(all);
  folder.AddKeyword("港股");
  web.Set("google", 1, testing::PageGoogle({{web.Url("/g/1"), "港股通南向资金流入 - 股吧", "1小时前"}}));
  web.Set("baidurt", 1, testing::PageRealtime({{web.Url("/r/1"), "恒指期货夜盘收涨", "2分钟前"}}, false));
  web.Set("bing", 1,
          testing::PageBing({{web.Url("/n/1"), "<strong>港股</strong>收评", "摘要", "网易", "1小时前"}}));
  web.Set("tieba", 1, testing::PageTieba({{"/p/1", "今日<em>港股</em>大涨", "股吧", DateText(10, 9), "甲"}}));
  web.Set("baiduwb", 1,
          testing::PageMicroblog({{web.Url("/w/1"), "恒生指数与<em>港股</em>", "新浪微博", "5分钟前", ""}},
                                 false));
  // An even second asks Google for forum posts, an odd one Baidu's real-time search.
  for (int second : {4, 4, 9, 9}) {
    EXPECT_EQ(Pass(second), PassResult::Worked);
    EXPECT_EQ(Rows(folder.Db()).size(), second == 4 ? 4u : 5u) << second;
  }
  EXPECT_FALSE(web.Requests("google").empty());
  EXPECT_FALSE(web.Requests("baidurt").empty());
}

// Every monitor line ends with the clock's time, 12:00:04, and the opening line names the sources
// from the settings' bk0.
TEST_F(BbsThreadTest, MonitorLines) {
  folder.AddKeyword("港股");
  web.Set("tieba", 1, testing::PageTieba({{"/p/1", "今日<em>港股</em>大涨", "股吧", DateText(10, 9), "甲"}}));
  Pass();
  const auto lines = events.Lines();
  const std::string url = web.Url("/tieba") + "/p/1";
  EXPECT_TRUE(
      HasLine(lines, "bbsthread|进入采集二线，系统设定采集信息来源：" + store.Current()->bk0 + ";12:00:04"));
  EXPECT_TRUE(HasLine(lines, "bbsthread|[BDTB]采集关键词：港股， 贴吧， 12:00:04"));
  EXPECT_TRUE(HasLine(lines, "bbsthread|[BDTB]采集关键词：港股， 贴吧，处理链接：今日<em>港股</em>大涨;" +
                                 url + ";12:00:04"));
  EXPECT_TRUE(
      HasLine(lines, "bbsthread|[BDTB]采集关键词：港股， 贴吧，新增：今日<em>港股</em>大涨;12:00:04"));
  EXPECT_TRUE(HasLine(lines, "bbsthread|[BDWB]采集关键词：港股， 微博 ;12:00:04"));
  EXPECT_TRUE(HasLine(lines, "bbsthread|采集二线结束新一轮采集;12:00:04"));
}

// When no host answers, the pass reports NothingAnswered rather than Worked.
TEST_F(BbsThreadTest, UnreachableServicesPause) {
  folder.AddKeyword("港股");
  CollectorContext ctx{folder.Db(), store, events, testing::UnreachableHosts(), std::stop_token()};
  EXPECT_EQ(RunBbsPass(ctx, [] { return At(12, 0, 4); }), PassResult::NothingAnswered);
}

TEST(LineTwoPagesTest, BadPagesNeverCrashOrLoop) {
  std::string noise(1 << 20, '\0');
  // The index i % 36 also reaches the literal's terminating NUL (35 characters plus one), so every
  // 36th byte is zero.
  for (std::size_t i = 0; i < noise.size(); ++i)
    noise[i] = static_cast<char>("<a>li id=</li>span class=\"p_title\">"[i % 36]);
  const std::string tieba = testing::PageTieba({{"/p/1", "标题", "吧", "2026-03-10 09:00", "甲"}});
  const std::string microblog = testing::PageMicroblog({{"http://x/1", "文", "微博", "5分钟前", ""}}, true);
  // 16 MiB made of the markers themselves: every block is empty or broken.
  std::string markers;
  const std::string unit = "<li id=<div class=\"weibo_face\"></li><span class=\"p_title\">贴吧：<</a><div "
                           "class=\"s_post\">";
  while (markers.size() < (16u << 20))
    markers += unit;
  // The results are thrown away; each page only has to be parsed without a crash or endless loop.
  // Half pages, GBK-encoded copies and a tiny broken block cover cut and re-encoded input.
  for (const std::string& page : {std::string(), noise, markers, tieba.substr(0, tieba.size() / 2),
                                  microblog.substr(0, microblog.size() / 2), text::ToGbkWithReferences(tieba),
                                  text::ToGbkWithReferences(microblog), std::string("<li id=</li>")}) {
    (void)ParseTiebaPage(page, "http://t");
    (void)ParseMicroblogPage(page);
  }
  // Intact pages still parse, and a microblog page built with true is not the last page.
  EXPECT_EQ(ParseTiebaPage(tieba, "http://t").size(), 1u);
  EXPECT_EQ(ParseMicroblogPage(microblog).entries.size(), 1u);
  EXPECT_FALSE(ParseMicroblogPage(microblog).lastPage);
}

// Without the marker that starts a block a page has no entries, however many
// end markers it holds.
TEST(LineTwoPagesTest, APageWithoutTheStartMarkerHasNoEntries) {
  const std::string page = testing::PageWithoutStartMarkers(64 * 1024);
  EXPECT_TRUE(ParseTiebaPage(page, "http://t").empty());
  EXPECT_TRUE(ParseMicroblogPage(page).entries.empty());
  const SiteSearchPage site = ParseSiteSearchPage(page);
  EXPECT_TRUE(site.entries.empty());
  // A site search page without start markers is also reported as having no results.
  EXPECT_TRUE(site.noResults);
}

// All 1,000 identical blocks are returned; the parsers do not drop duplicates.
TEST(LineTwoPagesTest, AThousandBlocks) {
  std::vector<Entry> entries(1000, Entry{"/p/1", "标题", "吧", "2026-03-10 09:00", "甲"});
  EXPECT_EQ(ParseTiebaPage(testing::PageTieba(entries), "http://t").size(), 1000u);
  EXPECT_EQ(ParseMicroblogPage(testing::PageMicroblog(entries, false)).entries.size(), 1000u);
}

} // namespace
} // namespace lanshan::collect

namespace lanshan::collect {
namespace {

// Builds a microblog item whose url differs by n, so only the title can make it a duplicate.
NewItem Microblog(const std::string& title, int n) {
  NewItem item;
  item.keyid = 1;
  item.keyword = "港股";
  item.newstype = kKindMicroblog;
  item.title = title;
  item.dtime = "2026-03-10 10:00:00";
  item.url = "http://example.com/" + std::to_string(n);
  return item;
}

// abcd and abcx score exactly 0.75, equal to simnum 75. Line two stores the second title while
// line one calls it a near duplicate, so line two needs more than simnum and line one counts
// equality.
TEST(LineTwoRulesTest, ExactlySimnumIsNotNearForLineTwo) {
  ASSERT_DOUBLE_EQ(text::TitleSimilarity("abcd", "abcx"), 0.75);
  settings::Settings s;
  s.simnum = 75;
  struct Case {
    bool lineTwo;
    StoreOutcome outcome;
  };
  for (const Case c : {Case{true, StoreOutcome::Stored}, Case{false, StoreOutcome::NearDuplicate}}) {
    // Each case gets a fresh database and RecentTitles, so the first case's stores cannot affect
    // the second.
    testing::NewsFolder folder;
    RecentTitles recent;
    const auto rules = c.lineTwo ? LineTwoRules(s, SimilarityFamily::Microblog, ExactTest::TitleOnly)
                                 : LineOneRules(s, SimilarityFamily::Microblog, ExactTest::TitleOnly);
    ASSERT_EQ(StoreIfNew(folder.Db(), Microblog("abcd", 1), rules, recent), StoreOutcome::Stored);
    EXPECT_EQ(StoreIfNew(folder.Db(), Microblog("abcx", 2), rules, recent), c.outcome) << c.lineTwo;
    // The same title under another url is never stored again.
    EXPECT_NE(StoreIfNew(folder.Db(), Microblog("abcd", 3), rules, recent), StoreOutcome::Stored);
  }
}

} // namespace
} // namespace lanshan::collect

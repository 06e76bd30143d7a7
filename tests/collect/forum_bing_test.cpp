/*
 * Tests the relative-time and day readers, the Baidu realtime, Google forum and Bing news page
 * parsers, and the forum and Bing news services run against fixture pages. The service tests go
 * through LineTwoServiceTest::RunAt. It builds a fresh context and PassWork for each run, but
 * copies the running LineTwoDate in and out of the fixture's `date` member, so a date read in one
 * run is the starting date of the next. The clock's second chooses the forum service: the odd
 * seconds used here ask Baidu realtime, and the even ones ask Google. Each test checks the stored
 * newstab rows, the recorded requests or the monitor lines.
 */
#include "core/collect/bing_news_search.h"
#include "core/collect/forum_search.h"
#include "core/collect/item_rules.h"
#include "core/collect/line_two_dates.h"
#include "core/collect/recent_titles.h"
#include "core/collect/service_hosts.h"
#include "fixture_services.h"
#include "line_two_pages.h"
#include "line_two_rows.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace lanshan::collect {
namespace {

using namespace testing::pass_suite;
using testing::BingEntryText;
using testing::GoogleEntry;
using testing::RealtimeEntry;

// ---- relative times and days ----

struct RelativeCase {
  // Text handed to ApplyRelativeTime; the rule is picked by its marker, such as 分钟前, 小时前, 天前 or
  // 秒前.
  std::string text;
  // How the number before the marker is read: AsIs takes it raw, so a leading space makes it
  // unreadable; Trimmed drops surrounding spaces; TagsRemoved also strips markup such as <b>.
  NumberReading reading;
  // Expected outcome: Applied when the date was moved, Unreadable when a rule matched but its
  // number could not be read, NoRule when no marker matched.
  RelativeOutcome outcome;
  // An empty string skips the date check in the loop.
  std::string date; // expected date text afterwards ("was" = unchanged)
};

// With now at 12:00:04, "5分钟前" gives 11:55:04 and "3小时前" gives 09:00:04. "10秒前" leaves the time at
// now itself, not 11:59:54.
TEST(LineTwoDates, RelativeTimesFollowTheirRulesInOrder) {
  const text::LocalDateTime now{2026, 3, 10, 12, 0, 4};
  const std::vector<RelativeCase> cases = {
      {"5分钟前", NumberReading::AsIs, RelativeOutcome::Applied, "2026-03-10 11:55:04"},
      {"3小时前", NumberReading::AsIs, RelativeOutcome::Applied, "2026-03-10 09:00:04"},
      {"2天前", NumberReading::AsIs, RelativeOutcome::Applied, "2026-03-08 12:00:04"},
      {"10秒前", NumberReading::AsIs, RelativeOutcome::Applied, "2026-03-10 12:00:04"},
      {" 5分钟前", NumberReading::AsIs, RelativeOutcome::Unreadable, "was"},
      {" 5 分钟前", NumberReading::Trimmed, RelativeOutcome::Applied, "2026-03-10 11:55:04"},
      {"<b>5</b>分钟前", NumberReading::TagsRemoved, RelativeOutcome::Applied, "2026-03-10 11:55:04"},
      {"abc分钟前", NumberReading::Trimmed, RelativeOutcome::Unreadable, "was"},
      {"99999999999天前", NumberReading::Trimmed, RelativeOutcome::Unreadable, "was"},
      {"2147483647天前", NumberReading::Trimmed, RelativeOutcome::Applied, ""},
      {"<span>7</span>分钟前", NumberReading::TagsRemoved, RelativeOutcome::Applied, "2026-03-10 11:53:04"},
      {"2026-03-09", NumberReading::Trimmed, RelativeOutcome::NoRule, "was"},
      {"昨天 10:00", NumberReading::Trimmed, RelativeOutcome::NoRule, "was"},
      {"", NumberReading::Trimmed, RelativeOutcome::NoRule, "was"},
      // The minutes rule comes first, whatever else the text holds.
      {"1分钟前 2天前", NumberReading::Trimmed, RelativeOutcome::Unreadable, "was"},
  };
  // Each case starts from the date "was", so an outcome that leaves the date alone can be checked
  // by comparing with "was".
  for (const auto& c : cases) {
    LineTwoDate date{"was"};
    const RelativeTime got = ApplyRelativeTime(c.text, c.reading, now, date);
    EXPECT_EQ(got.outcome, c.outcome) << c.text;
    if (!c.date.empty()) {
      EXPECT_EQ(date.text, c.date) << c.text;
    }
  }
  // A span of 2^31 - 1 days is cut to a century: far beyond any age limit, never an overflow.
  LineTwoDate far;
  ApplyRelativeTime("2147483647天前", NumberReading::Trimmed, now, far);
  const auto farDate = ConvertDateText(far.text);
  ASSERT_TRUE(farDate.has_value());
  // The test bounds the year only to 1921–1926, about a century before the 2026 clock, which shows
  // that the huge span was clamped.
  EXPECT_LT(farDate->year, 1927);
  EXPECT_GT(farDate->year, 1920);
  LineTwoDate date;
  // Besides the outcome, a day span reports its count and sets the days flag; the forum service's
  // "9天前" stop below depends on such day spans.
  const RelativeTime days = ApplyRelativeTime("9天前", NumberReading::AsIs, now, date);
  EXPECT_TRUE(days.days);
  EXPECT_EQ(days.number, 9);
}

// ChineseDay and SlashDay return an empty optional for impossible dates such as month 13 or 2月30日,
// and for bare separators. SlashDay also refuses text carrying a time. ChineseDay accepts
// surrounding spaces.
TEST(LineTwoDates, ChineseAndSlashDaysAreMidnights) {
  EXPECT_EQ(text::FormatDateTime(*ChineseDay("2013年10月29日")), "2013-10-29 00:00:00");
  EXPECT_EQ(text::FormatDateTime(*ChineseDay(" 2013年1月2日 ")), "2013-01-02 00:00:00");
  EXPECT_FALSE(ChineseDay("2013年13月40日"));
  EXPECT_FALSE(ChineseDay("2013年2月30日"));
  EXPECT_FALSE(ChineseDay("年"));
  EXPECT_EQ(text::FormatDateTime(*SlashDay("2013/10/29")), "2013-10-29 00:00:00");
  EXPECT_FALSE(SlashDay("2013/10/29 10:00"));
  EXPECT_FALSE(SlashDay("/"));
}

// ---- parsers ----

TEST(ForumPages, BaiduRealtimeEntriesAndTheNextLink) {
  // The second PageRealtime argument says whether the page carries a next link; false here, so the
  // parsed page must report lastPage.
  const std::string page =
      testing::PageRealtime({{"http://a.example/1", "第一<em>帖</em>", "天涯社区&nbsp;-&nbsp;5分钟前"},
                             {"http://a.example/2", "第二", "3小时前"}},
                            false);
  const ForumPage parsed = ParseBaiduRealtimePage(page);
  ASSERT_EQ(parsed.entries.size(), 2u);
  EXPECT_TRUE(parsed.lastPage);
  EXPECT_FALSE(parsed.noResults);
  EXPECT_EQ(parsed.entries[0].url, "http://a.example/1");
  EXPECT_EQ(parsed.entries[0].title, "第一<em>帖</em>");
  // The source is the part before "&nbsp;-&nbsp;" and the time text the part after; the title
  // keeps its <em> marks.
  EXPECT_EQ(parsed.entries[0].source, "天涯社区");
  EXPECT_EQ(parsed.entries[0].timeText, "5分钟前");
  // An entry whose line holds only a time gets the default source "论坛".
  EXPECT_EQ(parsed.entries[1].source, "论坛");
  EXPECT_EQ(parsed.entries[1].timeText, "3小时前");
  // With a next link, lastPage stays false.
  EXPECT_FALSE(ParseBaiduRealtimePage(testing::PageRealtime({{"http://x", "t", "1天前"}}, true)).lastPage);
}

// The title is cut at " - " or "_", and the source is the first space-separated word after the
// cut. "a-b" has no spaced dash, so it stays whole with an empty source. A lone "吧" is replaced by
// "论坛". A "<b>...</b>" mark is removed and leaves its surrounding spaces, giving two trailing
// spaces.
TEST(ForumPages, GoogleSplitsTheSourceOffTheTitle) {
  struct Case {
    std::string title, wantTitle, wantSource;
  };
  const std::vector<Case> cases = {
      {"某论坛帖子 - 股吧", "某论坛帖子 ", "股吧"},  {"某论坛帖子 - 天涯 社区 更多", "某论坛帖子 ", "天涯"},
      {"长标题二_东方财富", "长标题二", "东方财富"}, {"a-b", "a-b", ""},
      {"某论坛帖子 - 吧", "某论坛帖子 ", "论坛"},    {"某论坛帖子 <b>...</b> - 股吧", "某论坛帖子  ", "股吧"},
  };
  for (const auto& c : cases) {
    const ForumPage parsed =
        ParseGoogleForumPage(testing::PageGoogle({{"http://g.example/1", c.title, "1天前"}}));
    ASSERT_EQ(parsed.entries.size(), 1u) << c.title;
    EXPECT_EQ(parsed.entries[0].title, c.wantTitle) << c.title;
    EXPECT_EQ(parsed.entries[0].source, c.wantSource) << c.title;
    EXPECT_EQ(parsed.entries[0].timeText, "1天前");
    EXPECT_EQ(parsed.entries[0].url, "http://g.example/1");
  }
}

// Bing's <strong> in a title is rewritten as <em>, the same mark the forum titles carry, while the
// snippet text loses its marks entirely.
TEST(BingPages, StrongBecomesEmAndTheSnippetLosesItsMarks) {
  const BingPage parsed =
      ParseBingNewsPage(testing::PageBing({{"http://b.example/1", "<strong>茅台</strong>涨停",
                                            "今日<strong>茅台</strong>大涨", "新浪财经", "2013/10/29"}}));
  ASSERT_EQ(parsed.entries.size(), 1u);
  const BingEntry& e = parsed.entries[0];
  EXPECT_EQ(e.url, "http://b.example/1");
  EXPECT_EQ(e.title, "<em>茅台</em>涨停");
  EXPECT_EQ(e.text, "今日茅台大涨");
  EXPECT_EQ(e.source, "新浪财经");
  EXPECT_EQ(e.timeText, "2013/10/29");
}

// Concatenates `times` copies of `part`; reserve sizes the buffer once, and zero times gives an
// empty string.
std::string Repeat(const std::string& part, std::size_t times) {
  std::string out;
  out.reserve(part.size() * times);
  for (std::size_t i = 0; i < times; ++i)
    out += part;
  return out;
}

// Truncated markup, stray bytes, markers in the wrong order and very long pages must not make any
// parser return more than one entry.
TEST(LineTwoPages, BadPagesEndWithoutHarm) {
  // 2000 copies of start markers for all three parsers with nothing usable between them.
  const std::string noise = Repeat("onmousedown=\"return ns<li class=\"g\"></li><div class=\"sn_r\">", 2000);
  const std::vector<std::string> pages = {
      "",
      "this.innerHTML",
      "<li class=\"g\"><a href=\"http://x",
      "<div class=\"newstitle\"><a href=\"http://x\" target=\"_blank\">t",
      Repeat("\xff\xfe garbage \x80", 5000),
      noise,
      "onmousedown=\"return ns" + Repeat("x", 100000) + "this.innerHTML",
      "this.innerHTML" + Repeat("y", 100000) + "onmousedown=\"return ns",
      // 16 MiB of markers in the wrong order and stray bytes.
      Repeat("</li>onmousedown=\"return ns<div class=\"sn_r\">\x80\xff<li class=\"g\">",
             16 * 1024 * 1024 / 64),
  };
  for (const auto& page : pages) {
    EXPECT_LE(ParseBaiduRealtimePage(page).entries.size(), 1u);
    EXPECT_LE(ParseGoogleForumPage(page).entries.size(), 1u);
    EXPECT_LE(ParseBingNewsPage(page).entries.size(), 1u);
  }
  // A well-formed page of 1000 entries is parsed in full, so the bound above comes from the
  // malformed input and not from a cap on entries.
  std::vector<RealtimeEntry> many;
  for (int i = 0; i < 1000; ++i)
    many.push_back({"http://a/" + std::to_string(i), "t" + std::to_string(i), "1分钟前"});
  EXPECT_EQ(ParseBaiduRealtimePage(testing::PageRealtime(many, true)).entries.size(), 1000u);
}

// ---- the services against local fixtures ----

using testing::Row;
using testing::Rows;

// Fixture running one service at a time against FixtureServices, with a NewsFolder database,
// settings, recorded events and a LineTwoDate carried across runs.
class LineTwoServiceTest : public ::testing::Test {
protected:
  // Runs one service for the keyword with the clock at 2026-03-10 12:00:<second>.
  template <class Run> ServiceEnd RunAt(int second, Run run, const std::string& keyword = "茅台") {
    // A default std::stop_token can never be stopped, so no run is cut short.
    CollectorContext ctx{folder.Db(), store, events, web.Hosts(), std::stop_token()};
    PassWork work(
        ctx, [second] { return At(12, 0, second); }, "bbsthread");
    // Seeds the pass with the date left by the previous run; the copy back after `run` keeps it
    // for the next call.
    work.Date() = date;
    const KeywordRow row{keywordId(keyword), keyword};
    const ServiceEnd end = run(work, row);
    date = work.Date();
    return end;
  }
  // Memoizes keyword ids, so a keyword is added to the folder only once and every run and
  // assertion sees the same id.
  std::int64_t keywordId(const std::string& keyword) {
    auto it = ids_.find(keyword);
    if (it == ids_.end()) it = ids_.emplace(keyword, folder.AddKeyword(keyword)).first;
    return it->second;
  }

  testing::FixtureServices web;
  NewsFolder folder;
  settings::SettingsStore store{testing::CollectSettings(false, false, 3)};
  RecordingEvents events;
  LineTwoDate date;
  std::map<std::string, std::int64_t> ids_;
};

// Page 1 carries a next link and page 2 does not, so page 3 must never be asked. Two rounds check
// that the second stores nothing new.
TEST_F(LineTwoServiceTest, OddSecondAsksBaiduRealtimeAndStoresForumPosts) {
  web.Set(
      "baidurt", 1,
      testing::PageRealtime({{"http://bbs.example/1", "<em>茅台</em>讨论一", "天涯社区&nbsp;-&nbsp;5分钟前"},
                             {"http://bbs.example/2", "<em>茅台</em>股东大会召开在即", "2小时前"},
                             {"ftp://bbs.example/3", "<em>茅台</em>讨论三", "2小时前"}},
                            true));
  web.Set("baidurt", 2,
          testing::PageRealtime({{"http://bbs.example/4", "另一个完全不同的话题", "1天前"}}, false));
  web.Set("baidurt", 3, testing::PageRealtime({{"http://bbs.example/5", "不该请求", "1天前"}}, false));
  // Second 5 is odd, so each round goes to Baidu realtime.
  for (int round = 0; round < 2; ++round)
    EXPECT_EQ(RunAt(5, RunForumSearch), ServiceEnd::Done);
  const auto rows = Rows(folder.Db());
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].title, "<em>茅台</em>讨论一");
  // bt is the title without its <em> marks.
  EXPECT_EQ(rows[0].bt, "茅台讨论一");
  EXPECT_EQ(rows[0].source, "天涯社区");
  // 12:00:05 minus five minutes.
  EXPECT_EQ(rows[0].dtime, "2026-03-10 11:55:05");
  EXPECT_EQ(rows[0].newstype, "论坛");
  EXPECT_EQ(rows[0].keyword, "茅台");
  EXPECT_EQ(rows[0].keyid, keywordId("茅台"));
  EXPECT_EQ(rows[1].source, "论坛");
  EXPECT_EQ(rows[2].url, "http://bbs.example/4");
  // The page without a next link is the last one asked, in both rounds.
  const auto asked = web.Requests("baidurt");
  // Two pages in each of the two rounds; page 2 is asked with pn=100.
  ASSERT_EQ(asked.size(), 4u);
  EXPECT_EQ(asked[0].params.at("tn"), "baidurt");
  EXPECT_EQ(asked[0].params.at("wd"), "茅台");
  EXPECT_EQ(asked[1].params.at("pn"), "100");
  EXPECT_TRUE(web.Requests("google").empty());
}

// The first entry is nine days old: nothing on the page is stored, not even the fresh entry after
// it, and page 2 is never asked.
TEST_F(LineTwoServiceTest, NineDaysAgoStopsTheForumSearch) {
  web.Set(
      "baidurt", 1,
      testing::PageRealtime(
          {{"http://bbs.example/1", "旧帖", "9天前"}, {"http://bbs.example/2", "新帖", "1分钟前"}}, true));
  web.Set("baidurt", 2, testing::PageRealtime({{"http://bbs.example/3", "下一页", "1分钟前"}}, false));
  RunAt(1, RunForumSearch);
  EXPECT_TRUE(Rows(folder.Db()).empty());
  EXPECT_EQ(web.Requests("baidurt").size(), 1u);
}

// The fixture's date starts empty, so the leading "昨天", which matches no rule, has no date to fall
// back on and is dropped. The third "昨天" reuses the second entry's date: 12:00:03 minus one minute
// is 11:59:03.
TEST_F(LineTwoServiceTest, FirstEntryWithoutADateRuleIsSkipped) {
  web.Set("baidurt", 1,
          testing::PageRealtime({{"http://bbs.example/1", "无日期", "昨天"},
                                 {"http://bbs.example/2", "有日期", "1分钟前"},
                                 {"http://bbs.example/3", "沿用前一个日期的帖子", "昨天"}},
                                false));
  RunAt(3, RunForumSearch);
  const auto rows = Rows(folder.Db());
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].url, "http://bbs.example/2");
  EXPECT_EQ(rows[1].dtime, "2026-03-10 11:59:03");
}

// The Chinese date becomes midnight and "3小时前" becomes 09:00:04. From the entry with the
// impossible date on, page 1 stores nothing, yet page 2 is still asked. Its 2013 entry is too old
// and ends the search.
TEST_F(LineTwoServiceTest, EvenSecondAsksGoogleWithChineseDates) {
  web.Set("google", 1,
          testing::PageGoogle({{"http://g.example/1", "某论坛帖子 - 股吧", "2026年3月9日"},
                               {"http://g.example/2", "另一个帖子标题 - 天涯社区", "3小时前"},
                               {"http://g.example/3", "坏日期的帖子标题", "2013年13月40日"},
                               {"http://g.example/4", "不会读到的帖子", "1小时前"}}));
  web.Set("google", 2,
          testing::PageGoogle({{"http://g.example/5", "很旧的帖子标题 - 股吧", "2013年10月29日"}}));
  web.Set("google", 3, testing::PageGoogle({{"http://g.example/6", "不该请求的页", "1小时前"}}));
  RunAt(4, RunForumSearch);
  const auto rows = Rows(folder.Db());
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].title, "某论坛帖子 ");
  EXPECT_EQ(rows[0].source, "股吧");
  EXPECT_EQ(rows[0].dtime, "2026-03-09 00:00:00");
  EXPECT_EQ(rows[0].newstype, "论坛");
  EXPECT_EQ(rows[1].dtime, "2026-03-10 09:00:04");
  // The old entry of page 2 ends the search: page 3 is never asked.
  const auto asked = web.Requests("google");
  ASSERT_EQ(asked.size(), 2u);
  // Google requests carry tbm=frm and the fixed ei value, and page 2 is asked with start=10.
  EXPECT_EQ(asked[0].params.at("tbm"), "frm");
  EXPECT_EQ(asked[1].params.at("start"), "10");
  EXPECT_EQ(asked[0].params.at("ei"), kGoogleEi);
}

// The stored title differs from the first entry only by a trailing "!". That near-duplicate is not
// stored and stops the paging, yet the rest of page 1 is still stored.
TEST_F(LineTwoServiceTest, GoogleNearDuplicateEndsThePaging) {
  folder.Db().Execute("INSERT INTO newstab (keyword, keyid, newstype, title, bt, dtime, url, source) VALUES "
                      "(?, ?, ?, ?, ?, ?, ?, ?)",
                      "茅台", keywordId("茅台"), "论坛", "茅台股价今日大涨百分之五",
                      "茅台股价今日大涨百分之五", DateText(10, 8), "http://old/1", "股吧");
  web.Set("google", 1,
          testing::PageGoogle({{"http://g.example/1", "茅台股价今日大涨百分之五!", "1小时前"},
                               {"http://g.example/2", "同一页上的另一个帖子", "1小时前"}}));
  web.Set("google", 2, testing::PageGoogle({{"http://g.example/3", "第二页的帖子标题", "1小时前"}}));
  RunAt(2, RunForumSearch);
  const auto rows = Rows(folder.Db());
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].url, "http://g.example/2");
  EXPECT_EQ(web.Requests("google").size(), 1u);
}

// Entry 2 differs from entry 1 only by "!", so it is skipped as a near-duplicate and page 2 is
// never asked. Entry 3 on the same page is still stored. In round 2 the same near-duplicate ends
// the paging again.
TEST_F(LineTwoServiceTest, BingStoresNewsAndANearDuplicateEndsThePaging) {
  web.Set("bing", 1,
          testing::PageBing(
              {{"http://n.example/1", "<strong>茅台</strong>三季度业绩", "摘要", "新浪财经", "2026/03/09"},
               {"http://n.example/2", "<strong>茅台</strong>三季度业绩!", "摘要", "网易", "5分钟前"},
               {"http://n.example/3", "完全不同的一条新闻标题", "摘要", "凤凰网", "1天前"}}));
  web.Set("bing", 2, testing::PageBing({{"http://n.example/4", "第二页新闻", "摘要", "凤凰网", "1天前"}}));
  // Second 0 is even, and both rounds run the Bing service.
  for (int round = 0; round < 2; ++round)
    RunAt(0, RunBingNewsSearch);
  const auto rows = Rows(folder.Db());
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].title, "<em>茅台</em>三季度业绩");
  EXPECT_EQ(rows[0].dtime, "2026-03-09 00:00:00");
  EXPECT_EQ(rows[0].source, "新浪财经");
  EXPECT_EQ(rows[0].newstype, "新闻");
  // Entry 3's "1天前" from 12:00:00 on 2026-03-10.
  EXPECT_EQ(rows[1].dtime, "2026-03-09 12:00:00");
  const auto asked = web.Requests("bing");
  ASSERT_EQ(asked.size(), 2u); // page 1 in each round
  EXPECT_EQ(asked[0].params.at("first"), "1");
}

// An entry stored by an earlier pass is only skipped: the next page is still asked.
TEST_F(LineTwoServiceTest, AnEntryStoredBeforeDoesNotEndThePaging) {
  // Stores a row as an earlier pass would, with bt derived by BareTitle, so an entry with that URL
  // and title counts as an exact match.
  const auto keep = [&](const char* kind, const char* title, const char* url) {
    folder.Db().Execute("INSERT INTO newstab (keyword, keyid, newstype, title, bt, dtime, url, source) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                        "茅台", keywordId("茅台"), kind, title, BareTitle(title), DateText(10, 8), url, "");
  };
  keep("论坛", "茅台股价今日大涨百分之五", "http://g.example/1");
  keep("新闻", "<em>茅台</em>三季度业绩公布", "http://n.example/1");
  web.Set("google", 1,
          testing::PageGoogle({{"http://g.example/1", "茅台股价今日大涨百分之五", "1小时前"},
                               {"http://g.example/2", "同一页上的另一个帖子", "1小时前"}}));
  web.Set("google", 2, testing::PageGoogle({{"http://g.example/3", "第二页的帖子标题", "1小时前"}}));
  web.Set("bing", 1,
          testing::PageBing(
              {{"http://n.example/1", "<strong>茅台</strong>三季度业绩公布", "摘要", "新浪财经", "1小时前"},
               {"http://n.example/2", "完全不同的一条新闻标题", "摘要", "凤凰网", "1小时前"}}));
  web.Set("bing", 2, testing::PageBing({{"http://n.example/3", "第二页新闻", "摘要", "凤凰网", "1小时前"}}));
  RunAt(2, RunForumSearch);
  RunAt(2, RunBingNewsSearch);
  std::vector<std::string> urls;
  for (const Row& row : Rows(folder.Db()))
    urls.push_back(row.url);
  // The two rows stored up front come first, then the new entries of pages 1 and 2 from each
  // service; the exact matches are not stored twice.
  EXPECT_EQ(urls,
            (std::vector<std::string>{"http://g.example/1", "http://n.example/1", "http://g.example/2",
                                      "http://g.example/3", "http://n.example/2", "http://n.example/3"}));
  // Pages 1 and 2, and the blank page 3 that ends each search.
  for (const char* service : {"google", "bing"}) {
    // Collects the distinct pages each service asked.
    std::set<int> pages;
    for (const auto& request : web.Requests(service))
      pages.insert(request.page);
    EXPECT_EQ(pages, (std::set<int>{1, 2, 3})) << service;
  }
}

// A keyword that is empty once quotes and spaces are ignored sends no request to any of the three
// services.
TEST_F(LineTwoServiceTest, AnEmptyOrQuotesOnlyKeywordRequestsNothing) {
  RunAt(1, RunForumSearch, "\"\"");
  RunAt(2, RunForumSearch, "  ");
  RunAt(2, RunBingNewsSearch, "\"");
  EXPECT_TRUE(web.Requests("baidurt").empty());
  EXPECT_TRUE(web.Requests("google").empty());
  EXPECT_TRUE(web.Requests("bing").empty());
}

// LineTwoRules treats a similarity equal to simnum as different, so a near-duplicate needs
// strictly more. LineOneRules counts equality as a match.
TEST(LineTwoRules, EqualityAtSimnumIsNotANearDuplicate) {
  settings::Settings s;
  s.simnum = 75;
  const auto two = LineTwoRules(s, SimilarityFamily::BlogLike, ExactTest::UrlTitleOrBareTitle);
  const auto one = LineOneRules(s, SimilarityFamily::BlogLike, ExactTest::UrlTitleOrBareTitle);
  EXPECT_TRUE(two.strictlyAbove);
  EXPECT_FALSE(one.strictlyAbove);
  // Four of eight characters changed: 1 - 4/16 = 0.75 exactly.
  const text::TitleMatcher matcher("甲乙丙丁子丑寅卯");
  const text::StoredTitle stored("甲乙丙丁戊己庚辛");
  ASSERT_EQ(matcher.SimilarityTo(stored), 0.75);
  EXPECT_TRUE(matcher.AtLeast(stored, 75));
  EXPECT_FALSE(matcher.Above(stored, 75));
  EXPECT_TRUE(matcher.Above(stored, 74));
  // At simnum 98, the EverythingButMicroblog family gets no similarity test under LineTwoRules.
  s.simnum = 98;
  EXPECT_FALSE(
      LineTwoRules(s, SimilarityFamily::EverythingButMicroblog, ExactTest::UrlTitleOrBareTitle).similarity);
}

// A heading line is written for each search. Each entry then gets a 处理链接 line naming title and
// URL, then a 新增 line once stored, each ending with the clock's time. Entry lines carry the
// service tag [BDBBS], [GGBBS] or [BINNS]. Only the Bing heading carries one.
TEST_F(LineTwoServiceTest, MonitorLinesNameTheServiceAndTheEntry) {
  web.Set("baidurt", 1, testing::PageRealtime({{"http://bbs.example/1", "帖子甲", "1分钟前"}}, false));
  web.Set("google", 1, testing::PageGoogle({{"http://g.example/1", "帖子乙标题 - 股吧", "1小时前"}}));
  web.Set("bing", 1, testing::PageBing({{"http://n.example/1", "新闻丙", "摘要", "网易", "1小时前"}}));
  RecordingEvents monitor{true, "bbsthread"};
  // Second 1 runs Baidu; second 2 runs Google and then Bing, both with the clock at 12:00:02.
  for (int second : {1, 2}) {
    CollectorContext ctx{folder.Db(), store, monitor, web.Hosts(), std::stop_token()};
    PassWork work(
        ctx, [second] { return At(12, 0, second); }, "bbsthread");
    RunForumSearch(work, KeywordRow{keywordId("茅台"), "茅台"});
    if (second == 2) RunBingNewsSearch(work, KeywordRow{keywordId("茅台"), "茅台"});
  }
  const std::vector<std::string> want = {
      "bbsthread|采集关键词：茅台， 论坛，12:00:01",
      "bbsthread|[BDBBS]采集关键词：茅台， 论坛，处理链接：帖子甲;http://bbs.example/1;12:00:01",
      "bbsthread|[BDBBS]采集关键词：茅台， 论坛，新增：帖子甲;12:00:01",
      "bbsthread|采集关键词：茅台， 论坛，12:00:02",
      "bbsthread|[GGBBS]采集关键词：茅台， 论坛，处理链接：帖子乙标题 ;http://g.example/1;12:00:02",
      "bbsthread|[GGBBS]采集关键词：茅台， 论坛，新增：帖子乙标题 ;12:00:02",
      "bbsthread|[BINNS]采集关键词：茅台， 新闻，12:00:02",
      "bbsthread|[BINNS]采集关键词：茅台， 新闻，处理链接：新闻丙;http://n.example/1;12:00:02",
      "bbsthread|[BINNS]采集关键词：茅台， 新闻，新增：新闻丙;12:00:02",
  };
  EXPECT_EQ(monitor.Lines(), want);
}

} // namespace
} // namespace lanshan::collect

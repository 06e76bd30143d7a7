/*
 * Tests the first collection line, the download pass: each test seeds keywords in a NewsFolder
 * database and canned search result pages in FixtureServices, runs RunDownloadPass through a
 * CollectorContext that joins the database, the settings store, the event sink, the service hosts
 * and a stop token, and then checks the stored newstab rows, the requests the services saw, the
 * monitor lines and the PassResult. LineOneTest holds that shared state and injects a fixed clock,
 * so stamps, dates and the choice of search service can be predicted. Settings changes go through
 * store.Publish before the pass that should see them. Parameterized suites test the similarity
 * threshold, the match filter, query text preparation and passes that do no work, and they also
 * call the filter and query helpers on their own.
 */
#include "core/collect/download_thread.h"

#include "core/collect/item_rules.h"
#include "core/collect/result_pages.h"
#include "fixture_services.h"
#include "support/table_cases.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <ostream>
#include <thread>

namespace lanshan::collect {
namespace {

using namespace testing::pass_suite;

// Settings for the fuzzy, full-text mode, under which the match filter lets every entry through
// (see FuzzyFullTextTakesAll), so most tests check storage rules rather than filtering.
settings::Settings NewsOnly() {
  settings::Settings s = testing::CollectSettings(true, false, 2);
  s.wbuser = "模糊匹配";
  s.wbpwd = kFullTextMatch;
  return s;
}

// One newstab row, with its fields in the same order as the columns selected in Rows.
struct Row {
  std::int64_t keyid;
  std::string keyword, title, bt, newstype, source, dtime, url, cjdate, nrzy;
  std::int64_t zt;
};

// Rows come back ordered by id, so rows[0] is the first item the pass stored and the vector
// follows the order of storing.
std::vector<Row> Rows(store::Database& db) {
  std::vector<Row> rows;
  auto q = db.Prepare("SELECT keyid, keyword, title, bt, newstype, source, dtime, url, cjdate, nrzy, zt "
                      "FROM newstab ORDER BY id");
  while (q.Step())
    rows.push_back({q.Int(0), q.Text(1), q.Text(2), q.Text(3), q.Text(4), q.Text(5), q.Text(6), q.Text(7),
                    q.Text(8), q.Text(9), q.Int(10)});
  return rows;
}

std::vector<std::string> Titles(store::Database& db) {
  std::vector<std::string> titles;
  for (auto& r : Rows(db))
    titles.push_back(r.title);
  return titles;
}

// Entry n always points to /a/n.html on the fixture server, so two entries with the same n share a
// URL; the duplicate tests rely on this. The source is fixed to 新华网, which tests check in the
// stored row.
Entry News(const FixtureServices& web, int n, std::string title, std::string date,
           std::string summary = "摘要") {
  return {web.Url("/a/" + std::to_string(n) + ".html"), std::move(title), "新华网", std::move(date),
          std::move(summary)};
}

class LineOneTest : public ::testing::Test {
protected:
  // The clock given to the pass is frozen at `now`. Its seconds pick the service: 12:00:04 (4 is
  // not a multiple of 3) asks 360, while 12:00:03 asks Baidu News. The same value becomes the
  // keyword's cjdt1 stamp and the time shown on monitor lines.
  PassResult Pass(std::chrono::system_clock::time_point now = At(12, 0, 4)) {
    // A fresh context for each call, so the counts read in other tests belong to one pass only.
    CollectorContext ctx{folder.Db(), store, events, web.Hosts(), stop.get_token()};
    return RunDownloadPass(ctx, [now] { return now; });
  }

  FixtureServices web;
  NewsFolder folder;
  settings::SettingsStore store{NewsOnly()};
  RecordingEvents events;
  std::stop_source stop;
};

TEST_F(LineOneTest, StoresEach360EntryWithItsColumns) {
  const auto keyid = folder.AddKeyword("新能源");
  web.Set("360", 1,
          testing::Page360({News(web, 1, "<em>新能源</em>汽车销量创新高", DateText(10, 9), "<b>摘要</b>一"),
                            News(web, 2, "光伏板块午后拉升<em>新能源</em>", DateText(10, 8)),
                            News(web, 3, "锂电池企业扩产计划公布", DateText(9, 20))}));
  // Page 2 of 360 was never set, so it answers empty. That ends the service after the two requests
  // checked below.
  EXPECT_EQ(Pass(), PassResult::Worked);

  const auto rows = Rows(folder.Db());
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].title, "<em>新能源</em>汽车销量创新高");
  // bt is the title with its <em> marks stripped, and cjdate is the date part of the injected
  // clock.
  EXPECT_EQ(rows[0].bt, "新能源汽车销量创新高");
  EXPECT_EQ(rows[0].newstype, "新闻");
  EXPECT_EQ(rows[0].source, "新华网");
  EXPECT_EQ(rows[0].dtime, "2026-03-10 09:00:00");
  EXPECT_EQ(rows[0].url, web.Url("/a/1.html"));
  EXPECT_EQ(rows[0].cjdate, "2026-03-10");
  // The stored summary gains a closing </p> after the service text.
  EXPECT_EQ(rows[0].nrzy, "<b>摘要</b>一</p>");
  EXPECT_EQ(rows[0].keyid, keyid);
  EXPECT_EQ(rows[0].keyword, "新能源");
  EXPECT_EQ(rows[0].zt, 0);
  EXPECT_EQ(folder.Db().QueryText("SELECT cjdt1 FROM keystrings WHERE id=?", keyid), "2026-03-10 12:00:04");
  // pageDepth pages of 360 only: the second is empty and ends the service.
  const auto requests = web.Requests("360");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].params.at("q"), "新能源");
  EXPECT_EQ(requests[0].params.at("rank"), "pdate");
  EXPECT_EQ(requests[1].params.at("pn"), "2");
  EXPECT_TRUE(web.Requests("baidu").empty());
}

TEST_F(LineOneTest, UsesBaiduNewsWhenTheSecondIsAMultipleOfThree) {
  folder.AddKeyword("券商");
  web.Set("baidu", 1,
          testing::PageBaidu({News(web, 1, "<em>券商</em>板块走强", DateText(10, 11)),
                              News(web, 2, "多家<em>券商</em>发布研报", DateText(10, 10))}));
  web.Set("baidu", 2, testing::PageBaidu({News(web, 3, "<em>券商</em>合并进展", DateText(10, 7))}));
  EXPECT_EQ(Pass(At(12, 0, 3)), PassResult::Worked);
  EXPECT_EQ(Titles(folder.Db()),
            (std::vector<std::string>{"<em>券商</em>板块走强", "多家<em>券商</em>发布研报",
                                      "<em>券商</em>合并进展"}));
  EXPECT_EQ(Rows(folder.Db())[0].source, "新华网");
  EXPECT_EQ(Rows(folder.Db())[0].dtime, "2026-03-10 11:00:00");
  const auto requests = web.Requests("baidu");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].params.at("word"), "券商");
  EXPECT_EQ(requests[0].params.at("pn"), "0");
  // Baidu pages are addressed by an offset in pn (0, then 100), not by a page number as on 360.
  EXPECT_EQ(requests[1].params.at("pn"), "100");
  EXPECT_EQ(requests[1].params.at("clk"), "sortbytime");
  EXPECT_TRUE(web.Requests("360").empty());
}

TEST_F(LineOneTest, NoEnabledKeywordIsNothingToDo) {
  folder.AddKeyword("停用", false);
  // Neither a disabled keyword nor one limited to the info-source websites counts, so the pass
  // makes no request at all.
  folder.AddKeyword("站内", true, "自定义信息源网站");
  EXPECT_EQ(Pass(), PassResult::NothingToDo);
  EXPECT_TRUE(web.Requests().empty());
}

TEST_F(LineOneTest, ExactDuplicatesAreStoredOnce) {
  folder.AddKeyword("黄金");
  const auto same = News(web, 1, "<em>黄金</em>价格上涨", DateText(10, 9));
  auto sameBare = News(web, 2, "黄金价格上涨", DateText(10, 9));
  auto otherTitleSameUrl = News(web, 1, "完全不同的一条新闻标题", DateText(10, 9));
  // Only the first entry can be stored. The repeat, the copy with the same text and no marks, and
  // a different title at an already stored URL are all rejected. The second pass also adds
  // nothing, because the item is already in the table.
  web.Set("360", 1, testing::Page360({same, same, sameBare, otherTitleSameUrl}));
  web.Set("360", 2, testing::Page360({same}));
  Pass();
  EXPECT_EQ(Titles(folder.Db()), std::vector<std::string>{"<em>黄金</em>价格上涨"});
  Pass();
  EXPECT_EQ(Rows(folder.Db()).size(), 1u);
}

struct SimilarityCase {
  const char* name;
  int simnum;
  std::string stored;
  std::string incoming;
  // Whether the incoming title is stored beside the stored one, giving two rows instead of one.
  bool storedToo;
};

// Lets gtest print a failing case by its threshold and titles.
void PrintTo(const SimilarityCase& c, std::ostream* os) {
  *os << c.simnum << " " << c.stored << " / " << c.incoming;
}

class SimilarityTest : public LineOneTest, public ::testing::WithParamInterface<SimilarityCase> {};

TEST_P(SimilarityTest, NearDuplicatesFollowTheThreshold) {
  const auto& c = GetParam();
  auto s = NewsOnly();
  s.simnum = c.simnum;
  // Published before the pass so that the pass reads this threshold.
  store.Publish(s);
  folder.AddKeyword("钢铁");
  web.Set(
      "360", 1,
      testing::Page360({News(web, 1, c.stored, DateText(10, 9)), News(web, 2, c.incoming, DateText(10, 8))}));
  Pass();
  EXPECT_EQ(Rows(folder.Db()).size(), c.storedToo ? 2u : 1u);
}

// The same pair of titles is tested at 75, 95 and 96, and wxyz/wxyq at 75 and 76, to pin the
// threshold where the verdict flips from rejected to stored.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, SimilarityTest,
    ::testing::Values(
        // one character of ten differs: 0.9
        SimilarityCase{"OneOfTenDiffersAt75", 75, "钢铁行业去产能进展顺利", "钢铁行业去产能进展良利", false},
        SimilarityCase{"OneOfTenDiffersAt95", 95, "钢铁行业去产能进展顺利", "钢铁行业去产能进展良利", false},
        SimilarityCase{"OneOfTenDiffersAt96", 96, "钢铁行业去产能进展顺利", "钢铁行业去产能进展良利", true},
        // one of four: exactly 0.75, and equality counts
        SimilarityCase{"ExactlyThreeQuartersAt75", 75, "wxyz", "wxyq", false},
        SimilarityCase{"ExactlyThreeQuartersAt76", 76, "wxyz", "wxyq", true},
        // 98 or more: no similarity test at all, punctuation-only differences pass
        SimilarityCase{"PunctuationOnlyAt98", 98, "钢铁行业去产能进展顺利", "钢铁行业去产能进展顺利!", true},
        SimilarityCase{"PunctuationOnlyAt75", 75, "钢铁行业去产能进展顺利", "钢铁行业去产能进展顺利!", false},
        SimilarityCase{"UnrelatedAt75", 75, "钢铁行业去产能进展顺利", "央行宣布降准释放流动性", true}),
    test_support::CaseName);

TEST_F(LineOneTest, PerKeywordModeStoresAnItemOncePerKeyword) {
  auto s = NewsOnly();
  // In per-keyword mode, an entry that matches both keywords is stored once for each keyword. The
  // second pass adds nothing, because each keyword already has its copy.
  s.multiKey = "每关键词各采集一次";
  store.Publish(s);
  folder.AddKeyword("白酒");
  folder.AddKeyword("茅台");
  web.Set("360", 1, testing::Page360({News(web, 1, "<em>白酒</em><em>茅台</em>提价", DateText(10, 9))}));
  Pass();
  EXPECT_EQ(Rows(folder.Db()).size(), 2u);
  Pass();
  EXPECT_EQ(Rows(folder.Db()).size(), 2u);

  s.multiKey = kCollectOnce;
  store.Publish(s);
  // The table is cleared so that collect-once mode starts from nothing. It then stores the shared
  // entry only once.
  folder.Db().Execute("DELETE FROM newstab");
  Pass();
  EXPECT_EQ(Rows(folder.Db()).size(), 1u);
}

TEST_F(LineOneTest, AnEntryBeyondTheAgeLimitEndsTheService) {
  folder.AddKeyword("医药");
  web.Set("360", 1,
          testing::Page360({News(web, 1, "<em>医药</em>集采结果公布", DateText(10, 9)),
                            News(web, 2, "创新药出海交易金额", DateText(6, 9)),
                            News(web, 3, "中药板块午后走弱", DateText(10, 8))}));
  // Page 2 is never requested: the day-6 entry on page 1 is past the age limit and ends 360 for
  // this keyword, so the day-10 entry after it on page 1 is dropped as well.
  web.Set("360", 2, testing::Page360({News(web, 4, "生物疫苗获批上市", DateText(10, 7))}));
  Pass();
  EXPECT_EQ(Titles(folder.Db()), std::vector<std::string>{"<em>医药</em>集采结果公布"});
  EXPECT_EQ(web.Requests("360").size(), 1u);
}

TEST_F(LineOneTest, AnUnreadableDateEndsOnlyThatPage) {
  folder.AddKeyword("芯片");
  web.Set("360", 1,
          testing::Page360({News(web, 1, "<em>芯片</em>产能扩张计划公布", DateText(10, 9)),
                            News(web, 2, "台积电财报超预期", "2026-13-45 99:00:00"),
                            News(web, 3, "光刻机进口数据", DateText(10, 8))}));
  // The bad date ends page 1, which drops entry 3, but page 2 is still asked for and its entry is
  // stored.
  web.Set("360", 2, testing::Page360({News(web, 4, "<em>芯片</em>四季度出口大增", DateText(10, 7))}));
  Pass();
  EXPECT_EQ(Titles(folder.Db()),
            (std::vector<std::string>{"<em>芯片</em>产能扩张计划公布", "<em>芯片</em>四季度出口大增"}));
}

TEST_F(LineOneTest, AFailedDirectRequestIsAnsweredByTheFallback) {
  folder.AddKeyword("银行");
  web.Set("360", 1, testing::Page360({News(web, 1, "<em>银行</em>放贷", DateText(10, 9))}));
  // Direct requests for 360 page 1 fail, so the stored row shows that a fallback request got the
  // page.
  web.FailDirect("360", 1);
  Pass();
  EXPECT_EQ(Titles(folder.Db()), std::vector<std::string>{"<em>银行</em>放贷"});
}

struct FilterCase {
  const char* name;
  std::string wbuser, wbpwd, keyword, title, summary;
  bool passes;
};

void PrintTo(const FilterCase& c, std::ostream* os) {
  *os << c.wbuser << "," << c.wbpwd << " " << c.keyword << " / " << c.title;
}

class MatchFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(MatchFilterTest, FollowsModeAndRegion) {
  const auto& c = GetParam();
  settings::Settings s;
  s.wbuser = c.wbuser;
  s.wbpwd = c.wbpwd;
  // Calls the filter directly, with no pass and no database.
  EXPECT_EQ(PassesMatchFilter(s, c.keyword, c.title, c.summary), c.passes);
}

// The cases show that fuzzy full text takes everything. Title matching needs a lowercase <em> mark
// in the title. Exact title matching needs every word marked. Exact full text finds each word in
// the title or the summary, ignoring case and the quotes.
INSTANTIATE_TEST_SUITE_P(
    Modes, MatchFilterTest,
    ::testing::Values(
        FilterCase{"FuzzyFullTextTakesAll", "模糊匹配", "全文匹配", "中国 银行", "无关标题", "", true},
        FilterCase{"FuzzyTitleNeedsAMarkInTheTitle", "模糊匹配", "标题匹配", "中国 银行", "无关标题",
                   "中国银行", false},
        FilterCase{"FuzzyTitleMarkedTitle", "模糊匹配", "标题匹配", "银行", "<em>银行</em>", "", true},
        FilterCase{"FuzzyTitleUpperCaseMarkIsNoMark", "模糊匹配", "标题匹配", "银行", "<EM>银行</EM>", "",
                   false},
        FilterCase{"ExactTitleEveryWordMarked", "精准匹配", "标题匹配", "中国 银行", "<em>中国</em>的银行",
                   "", true},
        FilterCase{"ExactTitleWordOnlyInTheSummary", "精准匹配", "标题匹配", "中国 银行", "<em>中国</em>的钱",
                   "银行", false},
        FilterCase{"ExactFullTextWordInTheSummary", "精准匹配", "全文匹配", "中国 银行", "中国", "工商银行",
                   true},
        FilterCase{"ExactFullTextWordMissing", "精准匹配", "全文匹配", "中国 银行", "中国", "工商", false},
        FilterCase{"ExactFullTextQuotedWordsInAnyCase", "精准匹配", "全文匹配", "\"A股 市场\"",
                   "a股 市场大涨", "", true}),
    test_support::CaseName);

TEST_F(LineOneTest, MatchSettingsFilterStoredEntries) {
  auto s = NewsOnly();
  s.wbuser = kExactMatch;
  s.wbpwd = kTitleMatch;
  store.Publish(s);
  folder.AddKeyword("中国 银行");
  web.Set("360", 1,
          testing::Page360({News(web, 1, "<em>中国</em>工商<em>银行</em>年报", DateText(10, 9)),
                            News(web, 2, "<em>中国</em>建筑年报", DateText(10, 9), "银行"),
                            News(web, 3, "中国银行无高亮", DateText(10, 9))}));
  Pass();
  // Exact title matching keeps only the entry with both words marked. The second has 银行 only in
  // its summary, and the third has no marks at all.
  EXPECT_EQ(Titles(folder.Db()), std::vector<std::string>{"<em>中国</em>工商<em>银行</em>年报"});
  // In exact mode each word is quoted and the quoted words are joined by a space, shown here as
  // the service decodes the query.
  EXPECT_EQ(web.Requests("360")[0].params.at("q"), "\"中国\" \"银行\"");
}

struct QueryCase {
  const char* name;
  std::string keyword, wbuser;
  std::optional<std::string> query;
};

void PrintTo(const QueryCase& c, std::ostream* os) {
  *os << c.wbuser << " [" << c.keyword << "]";
}

class QueryKeywordTest : public ::testing::TestWithParam<QueryCase> {};

TEST_P(QueryKeywordTest, PreparesTheSearchText) {
  settings::Settings s;
  s.wbuser = GetParam().wbuser;
  // The result is nullopt when nothing is left after removing quotes and spaces. Otherwise the
  // text is percent-encoded in lowercase hex, with + between words; the apostrophe stays as it is.
  EXPECT_EQ(PrepareQueryKeyword(GetParam().keyword, s), GetParam().query);
}

INSTANTIATE_TEST_SUITE_P(
    Keywords, QueryKeywordTest,
    ::testing::Values(QueryCase{"FuzzyTrimsAndEncodes", " 新能源 ", "模糊匹配",
                                "%e6%96%b0%e8%83%bd%e6%ba%90"},
                      QueryCase{"FuzzyJoinsWordsWithPlus", "a b", "模糊匹配", "a+b"},
                      QueryCase{"ExactQuotesEachWord", "a b", "精准匹配", "%22a%22+%22b%22"},
                      QueryCase{"FuzzyDropsQuotes", "\"a\"", "模糊匹配", "a"},
                      QueryCase{"FuzzyOnlyQuotesGiveNothing", " \" \" ", "模糊匹配", std::nullopt},
                      QueryCase{"ExactEmptyGivesNothing", "", "精准匹配", std::nullopt},
                      QueryCase{"FuzzyEncodesReservedCharacters", "x'&=;", "模糊匹配", "x'%26%3d%3b"}),
    test_support::CaseName);

TEST_F(LineOneTest, AQuotesOnlyKeywordIsStampedWithoutARequest) {
  const auto id = folder.AddKeyword("\"\"  \"");
  // No request is sent, yet the keyword is still stamped, so it waits its turn like a collected
  // one.
  EXPECT_EQ(Pass(), PassResult::NothingAnswered); // nothing was asked: the line pauses
  EXPECT_TRUE(web.Requests().empty());
  EXPECT_EQ(folder.Db().QueryText("SELECT cjdt1 FROM keystrings WHERE id=?", id), "2026-03-10 12:00:04");
}

// Quotes, SQL fragments and LIKE wildcards in keywords and page text must end up stored as plain
// text. A 500-character keyword must be sent whole, not cut.
TEST_F(LineOneTest, HostileKeywordsAndValuesStayData) {
  const std::string hostile = "a' OR '1'='1\"; DROP TABLE newstab; -- %_\\";
  const std::string longKeyword(500, 'k');
  folder.AddKeyword(hostile);
  folder.AddKeyword(longKeyword);
  const std::string title = "<em>a</em>' OR 1=1; DROP TABLE keystrings; --";
  web.Set("360", 1, testing::Page360({News(web, 1, title, DateText(10, 9), "'); DELETE FROM newstab; --")}));
  EXPECT_EQ(Pass(), PassResult::Worked);
  const auto rows = Rows(folder.Db());
  // Both keywords are stamped, but the shared item is stored only once.
  ASSERT_EQ(rows.size(), 1u); // stored once though both keywords saw it
  EXPECT_EQ(rows[0].title, title);
  EXPECT_EQ(folder.Db().QueryInt("SELECT count(*) FROM keystrings WHERE cjdt1 IS NOT NULL"), 2);
  bool sawLong = false;
  for (auto& r : web.Requests("360"))
    sawLong = sawLong || r.params.at("q") == longKeyword;
  EXPECT_TRUE(sawLong);
}

TEST_F(LineOneTest, BrokenPagesEndOnlyThemselves) {
  folder.AddKeyword("煤炭");
  const std::string good = testing::Page360({News(web, 1, "<em>煤炭</em>港口库存下降", DateText(10, 9))});
  struct Case {
    std::string page1;
    std::size_t rows;
  };
  // 4 MiB of junk before a valid page must not stop the entry behind it from being found.
  const std::string huge = std::string(4 * 1024 * 1024, 'x') + good;
  const std::string two = testing::Page360({News(web, 1, "<em>煤炭</em>港口库存下降", DateText(10, 9)),
                                            News(web, 3, "电厂日耗回升明显", DateText(10, 9))});
  // Page 2 always holds one valid entry. A row count that includes it shows that page 1 ended only
  // itself; a count of 0 means page 1 ended the whole service, so page 2 was never asked for.
  const std::vector<Case> cases = {
      {"", 0},                                             // no results: the service ends
      {good.substr(0, good.size() / 2), 0},                // cut before the first end marker
      {two.substr(0, two.size() - 60), 2},                 // the second entry lacks its end: page ends
      {"<li class=\"res-list\"><a href=\"ns?q=rptid:", 0}, // markers around nothing
      {huge, 2},
  };
  for (const auto& c : cases) {
    // Cleared for each case so the count belongs to that case alone, including page 2's entry,
    // which every case shares.
    folder.Db().Execute("DELETE FROM newstab");
    web.Set("360", 1, c.page1);
    web.Set("360", 2, testing::Page360({News(web, 2, "动力煤期货夜盘收涨", DateText(10, 8))}));
    EXPECT_EQ(Pass(), PassResult::Worked);
    EXPECT_EQ(Rows(folder.Db()).size(), c.rows) << c.page1.substr(0, 80);
  }
}

TEST_F(LineOneTest, MonitorLinesCarryTheirExactText) {
  folder.AddKeyword("稀土");
  web.Set("360", 1, testing::Page360({News(web, 1, "<em>稀土</em>出口", DateText(10, 9))}));
  Pass();
  const std::string u = web.Url("/a/1.html");
  // Each line has the form thread|text. The time at its end comes from the injected clock, and the
  // keyword line is printed before and after the service.
  EXPECT_EQ(
      events.Lines(),
      (std::vector<std::string>{
          "downloadthread|进入采集一线,系统设定采集信息来源:不限网站12:00:04",
          "downloadthread|[36NS]采集关键词：稀土，新闻，匹配方式:模糊匹配,12:00:04",
          "downloadthread|[36NS]采集关键词：稀土(模糊匹配),新闻，来源:新华网;处理链接：<em>稀土</em>出口:" +
              u + ";12:00:04",
          "downloadthread|[36NS]采集关键词：稀土(模糊匹配),新闻，来源:新华网;新增：<em>稀土</"
          "em>出口;12:00:04",
          "downloadthread|[36NS]采集关键词：稀土，新闻，匹配方式:模糊匹配,12:00:04",
          "downloadthread|完成采集关键词：稀土 ;12:00:04",
      }));
}

TEST_F(LineOneTest, CountsWhatWasAskedAnsweredAndStored) {
  folder.AddKeyword("稀土");
  web.Set("360", 1,
          testing::Page360({News(web, 1, "<em>稀土</em>出口管制升级", DateText(10, 9)),
                            News(web, 2, "永磁材料企业扩产<em>稀土</em>需求旺盛", DateText(10, 8))}));
  web.Set("360", 2, testing::Page360({News(web, 1, "<em>稀土</em>出口管制升级", DateText(10, 9))}));
  CollectorContext ctx{folder.Db(), store, events, web.Hosts(), stop.get_token()};
  EXPECT_EQ(RunDownloadPass(ctx, [] { return At(12, 0, 4); }), PassResult::Worked);
  // asked counts the two page requests. stored is 2, not 3, because page 2 repeats an entry
  // already stored.
  EXPECT_EQ(ctx.counts.asked, 2);
  EXPECT_EQ(ctx.counts.answered, 2);
  EXPECT_EQ(ctx.counts.stored, 2);
}

// A pass that asks nothing, or that no service answers, did no work: the line
// pauses instead of starting the next pass at once, and the monitor says which
// service failed.
struct NoWorkCase {
  std::string name;
  bool news;
  bool blog;
  int asked;
  // The monitor lines that contain 无应答, in the order they were printed.
  std::vector<std::string> failureLines;
  // Whether the keyword gets a cjdt1 stamp. It does only when something was actually asked.
  bool stamped;
};

void PrintTo(const NoWorkCase& c, std::ostream* os) {
  *os << c.name;
}

class NoWorkTest : public LineOneTest, public ::testing::WithParamInterface<NoWorkCase> {};

TEST_P(NoWorkTest, IsNothingAnswered) {
  const auto& c = GetParam();
  auto s = NewsOnly();
  s.news = c.news;
  s.blog = c.blog;
  store.Publish(s);
  const auto id = folder.AddKeyword("断网");
  // Hosts that nothing answers, so every request made fails.
  CollectorContext ctx{folder.Db(), store, events, testing::UnreachableHosts(), stop.get_token()};
  EXPECT_EQ(RunDownloadPass(ctx, [] { return At(12, 0, 4); }), PassResult::NothingAnswered);
  EXPECT_EQ(ctx.counts.asked, c.asked);
  EXPECT_EQ(ctx.counts.answered, 0);
  EXPECT_EQ(ctx.counts.stored, 0);
  std::vector<std::string> failures;
  for (const auto& line : events.Lines())
    if (line.find("无应答") != std::string::npos) failures.push_back(line);
  EXPECT_EQ(failures, c.failureLines);
  EXPECT_EQ(folder.Db().QueryInt("SELECT count(*) FROM keystrings WHERE id=? AND cjdt1 IS NOT NULL", id),
            c.stamped ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Passes, NoWorkTest,
    ::testing::Values(NoWorkCase{"NewsAndBlogsOff", false, false, 0, {}, false},
                      NoWorkCase{"NewsUnreachable",
                                 true,
                                 false,
                                 2,
                                 {"downloadthread|[36NS]采集关键词：断网，新闻，服务无应答 ;12:00:04"},
                                 true},
                      NoWorkCase{"BlogsUnreachable",
                                 false,
                                 true,
                                 5,
                                 {"downloadthread|采集关键词：断网，博客，新浪博客搜索服务无应答 ;12:00:04",
                                  "downloadthread|采集关键词：断网，博客，搜狗搜索服务无应答 ;12:00:04"},
                                 true}),
    [](const ::testing::TestParamInfo<NoWorkCase>& param) { return param.param.name; });

TEST_F(LineOneTest, NothingIsReportedWhileNobodyWatches) {
  // A sink built with false counts as unwatched: no line reaches it, yet the item is still stored.
  RecordingEvents quiet(false);
  folder.AddKeyword("稀土");
  web.Set("360", 1, testing::Page360({News(web, 1, "<em>稀土</em>出口", DateText(10, 9))}));
  CollectorContext ctx{folder.Db(), store, quiet, web.Hosts(), stop.get_token()};
  RunDownloadPass(ctx, [] { return At(12, 0, 4); });
  EXPECT_TRUE(quiet.Lines().empty());
  EXPECT_EQ(Rows(folder.Db()).size(), 1u);
}

TEST_F(LineOneTest, ARequestedStopEndsThePass) {
  const auto id = folder.AddKeyword("有色");
  // A stop requested before the pass starts ends it with no request and leaves cjdt1 empty, so the
  // keyword stays first in line for the next pass.
  stop.request_stop();
  EXPECT_EQ(Pass(), PassResult::Stopped);
  EXPECT_TRUE(web.Requests().empty());
  EXPECT_EQ(folder.Db().QueryText("SELECT coalesce(cjdt1,'') FROM keystrings WHERE id=?", id), "");
}

// A service that never answers holds the pass only until the stop: the
// request in flight is given up and no secondary request follows it.
TEST_F(LineOneTest, AStopEndsARequestThatNeverGetsAnAnswer) {
  folder.AddKeyword("有色");
  web.HoldAt("360", 1);
  std::optional<PassResult> result;
  std::thread pass([&] { result = Pass(); });
  // Waits until the request is held before stopping, so the stop lands on a request in flight.
  const bool held = web.WaitHeld(1);
  stop.request_stop();
  pass.join();
  // Checked only after join: a failing ASSERT returns at once, and destroying a joinable
  // std::thread would terminate the run.
  ASSERT_TRUE(held);
  EXPECT_EQ(result, PassResult::Stopped);
  // Exactly one held request shows that no secondary request followed the one that was given up.
  EXPECT_EQ(web.Held(), 1);
}

TEST_F(LineOneTest, LeastRecentlyCollectedKeywordsComeFirst) {
  folder.AddKeyword("乙");
  folder.AddKeyword("甲");
  folder.AddKeyword("丙");
  folder.Db().Execute("UPDATE keystrings SET cjdt1=? WHERE keyword=?", "2026-03-09 10:00:00", "乙");
  folder.Db().Execute("UPDATE keystrings SET cjdt1=? WHERE keyword=?", "2026-03-08 10:00:00", "甲");
  Pass();
  std::vector<std::string> order;
  for (auto& r : web.Requests("360"))
    if (r.params.at("pn") == "1") order.push_back(r.params.at("q"));
  // A keyword never stamped comes first, then the oldest stamp: 丙 (none), 甲 (03-08), 乙 (03-09).
  // Only pn=1 requests are counted, so each keyword appears once.
  EXPECT_EQ(order, (std::vector<std::string>{"丙", "甲", "乙"}));
}

TEST_F(LineOneTest, TwoPassesOnTwoConnectionsStoreEachItemOnce) {
  folder.AddKeyword("电力");
  std::vector<Entry> entries;
  for (int i = 0; i < 40; ++i)
    entries.push_back(
        News(web, i, "<em>电力</em>消息第" + std::to_string(i) + "号公告发布于本日上午", DateText(10, 9, i)));
  web.Set("360", 1, testing::Page360(entries));
  auto s = NewsOnly();
  // At 98 or more the similarity test is skipped, so near-identical announcement titles can only
  // collide by URL or exact title.
  s.simnum = 98; // only the exact test decides
  store.Publish(s);
  auto first = folder.Open();
  auto second = folder.Open();
  SilentEvents silent;
  auto run = [&](store::Database& db) {
    // A default stop_token can never be stopped, so both passes run to the end on their own
    // connections at the same time.
    CollectorContext ctx{db, store, silent, web.Hosts(), std::stop_token()};
    RunDownloadPass(ctx, [] { return At(12, 0, 4); });
  };
  std::thread a(run, std::ref(*first));
  std::thread b(run, std::ref(*second));
  a.join();
  b.join();
  // Forty rows with forty distinct URLs means neither pass stored an item the other had already
  // stored.
  EXPECT_EQ(folder.Db().QueryInt("SELECT count(*) FROM newstab"), 40);
  EXPECT_EQ(folder.Db().QueryInt("SELECT count(DISTINCT url) FROM newstab"), 40);
}

TEST(ServiceHostsTest, ReadsNewsIniAndDefaults) {
  NewsFolder folder;
  const std::string ini = folder.Path() + "news.ini";
  {
    std::ofstream out(ini);
    out << "[sys]\nzoom=100\n[hosts]\nnews360=http://127.0.0.1:8080/\nSogou=http://mirror.example\n";
  }
  const auto hosts = LoadServiceHosts(ini);
  // The trailing slash is dropped and the key Sogou is read as sogou. Services missing from the
  // file keep their defaults, so the map always holds all eight.
  EXPECT_EQ(hosts.at("news360"), "http://127.0.0.1:8080");
  EXPECT_EQ(hosts.at("sogou"), "http://mirror.example");
  EXPECT_EQ(hosts.at("baidunews"), "https://news.baidu.com");
  EXPECT_EQ(hosts.size(), 8u);
  // A missing file gives exactly the default hosts, and ServiceBase given an empty map falls back
  // to the default for that service.
  EXPECT_EQ(LoadServiceHosts(folder.Path() + "missing.ini"), DefaultServiceHosts());
  EXPECT_EQ(ServiceBase({}, "bing"), "https://cn.bing.com");
}

} // namespace
} // namespace lanshan::collect

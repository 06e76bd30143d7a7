/*
 * Tests CountKeywords over one day's items. The tests cover how kinds fall into news, microblog
 * and other, which times count as the day, the four sort orders with ties broken by keyword, the
 * surge mark against a window of previous days, and keywords holding quotes or LIKE wildcards.
 * Lines turns each result into text, so every expectation is a single string.
 */
#include "analysis_fixture.h"
#include "core/analysis/keyword_counts.h"
#include "support/table_cases.h"

#include <string>
#include <vector>

namespace lanshan::analysis {
namespace {

using test_support::CaseName;

// keyword news microblog other total surge, one line per keyword.
std::string Lines(const std::vector<KeywordCount>& counts) {
  // Example: a keyword with 1 news, 1 microblog, 4 other and a surge gives "茅台 1 1 4 6 ↑".
  std::string out;
  for (const KeywordCount& c : counts)
    out += c.keyword + " " + std::to_string(c.news) + " " + std::to_string(c.microblog) + " " +
           std::to_string(c.other) + " " + std::to_string(c.total) + (c.surge ? " ↑" : "") + "\n";
  return out;
}

class KeywordCountsTest : public testing::AnalysisFixture {};

// On day 0, 茅台 counts 新闻 as news and 微博 as microblog, while 论坛, 贴吧, an empty kind and NULL all
// fall to other, for 1 + 1 + 4 = 6. The items at 00:00:00 of the next day and 23:59:59 of the day
// before stay out, while both ends of day 0 count.
TEST_F(KeywordCountsTest, CountsEachKindOfTheWholeDayOnly) {
  Add("茅台", "新闻", At(0, "00:00:00"));
  Add("茅台", "微博", At(0, "23:59:59"));
  Add("茅台", "论坛", At(0, "08:00:00"));
  Add("茅台", "贴吧", At(0, "09:00:00"));
  Add("茅台", "", At(0, "10:00:00"));
  Add("茅台", std::nullopt, At(0, "11:00:00")); // without a kind: still an item, counted as other
  Add("茅台", "新闻", At(1, "00:00:00"));       // the next day
  Add("茅台", "新闻", At(-1, "23:59:59"));      // the day before
  Add("平安", "博客", At(0));

  EXPECT_EQ(Lines(CountKeywords(*db_, Day(0), KeywordSort::Total, 0)), "茅台 1 1 4 6\n"
                                                                       "平安 0 0 1 1\n");
  // Time of day of the picked moment does not matter.
  auto evening = Day(0);
  evening.hour = 22;
  EXPECT_EQ(Lines(CountKeywords(*db_, evening, KeywordSort::Total, 0)),
            Lines(CountKeywords(*db_, Day(0), KeywordSort::Total, 0)));
  EXPECT_EQ(Lines(CountKeywords(*db_, Day(1), KeywordSort::Total, 0)), "茅台 1 0 0 1\n");
}

// The day before has an item, yet the picked day yields an empty vector rather than rows of zero.
TEST_F(KeywordCountsTest, ADayWithoutItemsHasNoRows) {
  Add("茅台", "新闻", At(-1));
  EXPECT_TRUE(CountKeywords(*db_, Day(0), KeywordSort::Total, 15).empty());
}

struct SortCase {
  const char* name;
  KeywordSort sort;
  std::string lines;
};

// A: 3 news 0 microblog 1 other; B: 1 news 4 microblog; C: 0 0 5; D: like B.
class KeywordSortOrderTest : public testing::AnalysisFixture,
                             public ::testing::WithParamInterface<SortCase> {};
// A is added before D, and D before B, so the output order comes from the counts and the keyword
// rather than from insertion. Total puts B, C and D (5 each) in keyword order before A (4), and
// Microblog puts A before C, both at 0.
TEST_P(KeywordSortOrderTest, MostFirstTiesByKeyword) {
  AddMany("A", "新闻", At(0), 3);
  AddMany("A", "论坛", At(0), 1);
  AddMany("D", "新闻", At(0), 1);
  AddMany("D", "微博", At(0), 4);
  AddMany("B", "新闻", At(0), 1);
  AddMany("B", "微博", At(0), 4);
  AddMany("C", "贴吧", At(0), 5);
  AddMany("C", "微博", At(-1), 9); // other days never count
  EXPECT_EQ(Lines(CountKeywords(*db_, Day(0), GetParam().sort, 0)), GetParam().lines);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, KeywordSortOrderTest,
    ::testing::Values(SortCase{"Total", KeywordSort::Total, "B 1 4 0 5\nC 0 0 5 5\nD 1 4 0 5\nA 3 0 1 4\n"},
                      SortCase{"News", KeywordSort::News, "A 3 0 1 4\nB 1 4 0 5\nD 1 4 0 5\nC 0 0 5 5\n"},
                      SortCase{"Microblog", KeywordSort::Microblog,
                               "B 1 4 0 5\nD 1 4 0 5\nA 3 0 1 4\nC 0 0 5 5\n"},
                      SortCase{"Other", KeywordSort::Other, "C 0 0 5 5\nA 3 0 1 4\nB 1 4 0 5\nD 1 4 0 5\n"}),
    CaseName);

// 突增 has 3 items on even days (−6, −4, −2) and 2 on odd ones, since −7 % 2 is −1 in C++. That
// makes 17 over seven days against 20 today, so it surges, while 稳定 stays level at 10. 新词, with no
// history, surges at 5, but 少量 does not surge at 4.
TEST_F(KeywordCountsTest, MarksASurgeAgainstTheKeywordsOwnPreviousDays) {
  for (int day = -7; day <= -1; ++day) {
    AddMany("稳定", "新闻", At(day), 10);
    AddMany("突增", "新闻", At(day), 2 + (day % 2 == 0 ? 1 : 0));
  }
  AddMany("稳定", "新闻", At(0), 10);
  AddMany("突增", "微博", At(0), 20);
  AddMany("新词", "新闻", At(0), 5);    // silent over the previous days
  AddMany("少量", "新闻", At(0), 4);    // too few to be unusual
  AddMany("突增", "新闻", At(-8), 500); // outside the 7 previous days

  EXPECT_EQ(Lines(CountKeywords(*db_, Day(0), KeywordSort::Total, 7)), "突增 0 20 0 20 ↑\n"
                                                                       "稳定 10 0 0 10\n"
                                                                       "新词 5 0 0 5 ↑\n"
                                                                       "少量 4 0 0 4\n");
  // With the huge day inside the window the jump is ordinary.
  EXPECT_EQ(Lines(CountKeywords(*db_, Day(0), KeywordSort::Total, 8)), "突增 0 20 0 20\n"
                                                                       "稳定 10 0 0 10\n"
                                                                       "新词 5 0 0 5 ↑\n"
                                                                       "少量 4 0 0 4\n");
}

// ABC and abc form a single row. With 5 on each previous day and 5 today there is no surge,
// whereas abc alone would look like 新词 with no history.
TEST_F(KeywordCountsTest, KeywordCaseDoesNotSplitTheSurgeSeries) {
  for (int day = -3; day <= -1; ++day)
    AddMany("ABC", "新闻", At(day), 5);
  AddMany("abc", "新闻", At(0), 5);
  const auto counts = CountKeywords(*db_, Day(0), KeywordSort::Total, 3);
  ASSERT_EQ(counts.size(), 1u);
  EXPECT_FALSE(counts[0].surge);
}

// Quotes, % and _ must be bound as values: each keyword keeps its own count of 1, and the table
// still holds exactly five rows.
TEST_F(KeywordCountsTest, HostileKeywordsAreValuesNeverSql) {
  const std::vector<std::string> keywords = {"a'b", "100%", "x_y", "'; drop table newstab; --", "\"q\""};
  for (const std::string& keyword : keywords)
    Add(keyword, "新闻", At(0));
  const auto counts = CountKeywords(*db_, Day(0), KeywordSort::Total, 15);
  ASSERT_EQ(counts.size(), keywords.size());
  for (const KeywordCount& count : counts)
    EXPECT_EQ(count.total, 1) << count.keyword;
  EXPECT_EQ(db_->QueryInt("select count(*) from newstab"), 5);
}

} // namespace
} // namespace lanshan::analysis

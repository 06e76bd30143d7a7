/*
 * Checks KeywordTrend, which returns one DayPoint per day for a keyword, oldest first and ending
 * on the given day, with news, microblog and other counts, a total and a surge mark. Rows are
 * seeded through the fixture's Add and AddMany at days relative to Day(0). Each chart is then
 * flattened into text by Lines, so a whole series is compared in one assertion. The last tests
 * check that CountKeywords marks the same days as the chart and that keywords match only as plain
 * text.
 */
#include "analysis_fixture.h"
#include "core/analysis/keyword_counts.h"
#include "core/analysis/keyword_trend.h"

#include <string>
#include <vector>

namespace lanshan::analysis {
namespace {

// yyyy-mm-dd news microblog other total surge, one line per point.
std::string Lines(const std::vector<DayPoint>& points) {
  // Each point becomes one line, so a mismatch shows the whole chart and not just the first
  // differing field.
  std::string out;
  for (const DayPoint& p : points)
    out += text::FormatDate(p.day) + " " + std::to_string(p.news) + " " + std::to_string(p.microblog) + " " +
           std::to_string(p.other) + " " + std::to_string(p.total) + (p.surge ? " ↑" : "") + "\n";
  return out;
}

class KeywordTrendTest : public testing::AnalysisFixture {};

TEST_F(KeywordTrendTest, FifteenPointsOldestFirstEndingToday) {
  Add("茅台", "新闻", At(0, "00:00:00"));
  Add("茅台", "微博", At(0, "23:59:59"));
  Add("茅台", std::nullopt, At(0, "12:00:00"));
  Add("茅台", "新闻", At(1, "00:00:00")); // tomorrow: not on the chart
  Add("茅台", "论坛", At(-14, "00:00:00"));
  Add("茅台", "论坛", At(-15, "23:59:59")); // one day too old
  Add("茅台", "博客", At(-5));
  Add("平安", "新闻", At(-5));
  auto today = Day(0);
  // The hour is set to 9 so the test can show that the returned days are cut back to midnight.
  today.hour = 9;

  const auto points = KeywordTrend(*db_, "茅台", today, 15);
  ASSERT_EQ(points.size(), 15u);
  EXPECT_EQ(text::FormatDate(points.front().day), "2024-06-01");
  EXPECT_EQ(text::FormatDate(points.back().day), "2024-06-15");
  EXPECT_EQ(points.back().day.hour, 0);
  std::string expected;
  for (int i = 0; i < 15; ++i) {
    const std::string day = text::FormatDate(Day(i - 14));
    // Day -14 holds the forum row, counted as other, while the row at -15 23:59:59 falls outside
    // the fifteen days. Day -5 holds the blog row as other, and the 平安 row that day belongs to
    // another keyword. Today counts the rows at 00:00:00 and 23:59:59 as the same day and the row
    // with no source as other, but not tomorrow's row. A total of 3 is under five items, so no day
    // is marked.
    if (i == 0)
      expected += day + " 0 0 1 1\n";
    else if (i == 9)
      expected += day + " 0 0 1 1\n";
    else if (i == 14)
      expected += day + " 1 1 1 3\n";
    else
      expected += day + " 0 0 0 0\n";
  }
  EXPECT_EQ(Lines(points), expected);
}

TEST_F(KeywordTrendTest, DayCountsAndMonthEnds) {
  Add("茅台", "新闻", "2024-03-01 00:00:00");
  // The rows sit on either side of midnight into 2024-03-01 in a leap year: three days ending
  // 03-01 start on 02-28 and include 02-29.
  Add("茅台", "新闻", "2024-02-29 23:59:59");
  EXPECT_EQ(Lines(KeywordTrend(*db_, "茅台", text::LocalDateTime{2024, 3, 1, 8}, 3)), "2024-02-28 0 0 0 0\n"
                                                                                      "2024-02-29 1 0 0 1\n"
                                                                                      "2024-03-01 1 0 0 1\n");
  // Zero days give no points, and one day gives just today's.
  EXPECT_TRUE(KeywordTrend(*db_, "茅台", Day(0), 0).empty());
  EXPECT_EQ(KeywordTrend(*db_, "茅台", Day(0), 1).size(), 1u);
}

TEST_F(KeywordTrendTest, MarksTheSpikeOfAConstructedSeriesButNotAFlatOne) {
  for (int day = -19; day <= 0; ++day) {
    // 起伏 has rows only on days -9..0. Each day holds 4 where the day is a multiple of 3 (C++ %
    // gives 0 for -9, -6 and -3) and 3 otherwise, except day -4, which holds 40 and is index 5 of
    // the ten-day chart. 平稳 has 6 on each of twenty days.
    if (day > -10) AddMany("起伏", "新闻", At(day), day == -4 ? 40 : 3 + (day % 3 == 0 ? 1 : 0));
    AddMany("平稳", "新闻", At(day), 6);
  }
  const auto spiky = KeywordTrend(*db_, "起伏", Day(0), 10);
  ASSERT_EQ(spiky.size(), 10u);
  for (std::size_t i = 0; i < spiky.size(); ++i)
    EXPECT_EQ(spiky[i].surge, i == 5) << text::FormatDate(spiky[i].day) << " " << spiky[i].total;
  // Six every day means no day stands out from the days before it.
  for (const DayPoint& point : KeywordTrend(*db_, "平稳", Day(0), 10))
    EXPECT_FALSE(point.surge) << text::FormatDate(point.day);
  // Each point for a keyword with no rows is zero and unmarked.
  for (const DayPoint& point : KeywordTrend(*db_, "无此词", Day(0), 10)) {
    EXPECT_EQ(point.total, 0);
    EXPECT_FALSE(point.surge);
  }
}

TEST_F(KeywordTrendTest, GridAndChartMarkTheSameDays) {
  // Flat, a spike, then busier days: later days must not hide the spike,
  // and the first points are judged by the days before the chart.
  const std::vector<int> series = {2, 3, 2, 2, 3, 20, 2, 60, 60, 3};
  // The same day count sets the chart length and is passed to CountKeywords, so both judge a day
  // by the same number of days before it.
  const int days = 5;
  const int last = static_cast<int>(series.size()) - 1;
  for (int i = 0; i <= last; ++i)
    AddMany("异动", "新闻", At(i - last), series[static_cast<std::size_t>(i)]);

  const auto points = KeywordTrend(*db_, "异动", Day(0), days);
  ASSERT_EQ(points.size(), static_cast<std::size_t>(days));
  std::vector<bool> chart;
  std::vector<bool> grid;
  for (int i = 0; i < days; ++i) {
    chart.push_back(points[static_cast<std::size_t>(i)].surge);
    // Each grid holds only 异动, so its first row is that keyword, and an empty grid counts as
    // unmarked.
    const auto counts = CountKeywords(*db_, Day(i - days + 1), KeywordSort::Total, days);
    grid.push_back(!counts.empty() && counts.front().surge);
  }
  // The 20 follows 2,3,2,2,3, and the first 60 follows 2,2,3,20,2 with mean 5.8. The 2 and the
  // closing 3 are under five items.
  EXPECT_EQ(chart, grid);
  // 2024-06-11 .. 15: 20 2 60 60 3; the second 60 has the first among its days before.
  EXPECT_EQ(chart, (std::vector<bool>{true, false, true, false, false}));
}

TEST_F(KeywordTrendTest, HostileKeywordsMatchOnlyThemselves) {
  Add("100%", "新闻", At(0));
  Add("100", "新闻", At(0));
  Add("a'b", "微博", At(0));
  Add("a_b", "微博", At(0));
  // Keywords match as plain text. % widens nothing, a quote does not break the query, and a quoted
  // SQL tail finds no rows.
  EXPECT_EQ(KeywordTrend(*db_, "100%", Day(0), 1).back().total, 1);
  EXPECT_EQ(KeywordTrend(*db_, "%", Day(0), 1).back().total, 0);
  EXPECT_EQ(KeywordTrend(*db_, "a'b", Day(0), 1).back().microblog, 1);
  EXPECT_EQ(KeywordTrend(*db_, "' or '1'='1", Day(0), 1).back().total, 0);
}

} // namespace
} // namespace lanshan::analysis

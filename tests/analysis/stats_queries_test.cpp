/*
 * Checks through EXPLAIN QUERY PLAN that each statistics query reaches its day range by an index
 * rather than a table scan. Also checks that DaysFrom turns a date and a day count into bare-date
 * bounds.
 */
#include "analysis_fixture.h"
#include "core/analysis/stats_queries.h"

#include <string>

namespace lanshan::analysis {
namespace {

class StatsQueriesTest : public testing::AnalysisFixture {
protected:
  // Prefixes the statement with EXPLAIN QUERY PLAN and collects column 3, SQLite's detail text,
  // one step per line.
  std::string Plan(const store::SqlText& sql) {
    auto plan = store::SqlText("explain query plan ").Add(sql).Prepare(*db_);
    std::string steps;
    while (plan.Step())
      steps += plan.Text(3) + "\n";
    return steps;
  }
};

// Every day condition is a range an index serves: no read walks the table or
// all of a keyword's rows.
TEST_F(StatsQueriesTest, DayRangesAreServedByAnIndex) {
  const DayRange range = DaysFrom(Day(0), 15);
  // The keyword-days read is expected from a covering index, so it needs no table rows. The item
  // read uses the same index but not as a covering one.
  const struct {
    store::SqlText sql;
    const char* search;
  } reads[] = {
      {KeywordCountsSql(range), "USING INDEX newstabdtime (dtime>? AND dtime<?)"},
      {DailyTotalsSql(range), "USING INDEX newstabdtime (dtime>? AND dtime<?)"},
      {KeywordDaysSql("茅台", range),
       "USING COVERING INDEX newstabkeydtime (keyword=? AND dtime>? AND dtime<?)"},
      {KeywordItemsSql("茅台", range), "USING INDEX newstabkeydtime (keyword=? AND dtime>? AND dtime<?)"},
  };
  for (const auto& read : reads) {
    const std::string steps = Plan(read.sql);
    EXPECT_EQ(steps.find("SCAN newstab"), std::string::npos) << read.sql.sql() << "\n" << steps;
    EXPECT_NE(steps.find(read.search), std::string::npos) << read.sql.sql() << "\n" << steps;
  }
}

TEST(DayRangeTest, BareDatesBoundTheDays) {
  // until is the day after the last day, here across a year end, and the time of day plays no
  // part. As text a bare date sorts before every timestamp on that day, so the strict > and <
  // bounds take whole days.
  const DayRange one = DaysFrom(text::LocalDateTime{2024, 12, 31, 23, 59, 59});
  EXPECT_EQ(one.from, "2024-12-31");
  EXPECT_EQ(one.until, "2025-01-01");
  // Three days from 2024-02-27 run through the leap day 02-29, so until is 03-01.
  const DayRange leap = DaysFrom(text::LocalDateTime{2024, 2, 27, 8}, 3);
  EXPECT_EQ(leap.from, "2024-02-27");
  EXPECT_EQ(leap.until, "2024-03-01");
}

} // namespace
} // namespace lanshan::analysis

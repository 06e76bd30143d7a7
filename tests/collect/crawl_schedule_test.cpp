// The crawl gap: which stamps are due, and how long the line waits for the next.
#include "core/collect/crawl_schedule.h"

#include "core/text/date_time.h"

#include <gtest/gtest.h>

#include <string>

namespace lanshan::collect {
namespace {

using std::chrono::minutes;

std::chrono::system_clock::time_point At(int hour, int minute, int second = 0) {
  return text::FromLocalDateTime({2026, 3, 10, hour, minute, second});
}

struct DueCase {
  int gap;
  std::string stamp;
  bool due;
};

TEST(CrawlScheduleTest, SourceIsDueWhenItsGapHasPassed) {
  const DueCase cases[] = {
      {10, "", true},                     // never crawled, or changed since
      {10, "2026-03-10 11:49:59", true},  // longer ago than the gap
      {10, "2026-03-10 11:50:00", true},  // exactly the gap
      {10, "2026-03-10 11:55:00", false}, // five minutes ago
      {10, "not a date", true},
      {10, "2026-03-10 12:30:00", true}, // from the future: the clock went back
      {0, "2026-03-10 11:59:59", true},  // no gap: every pass
  };
  for (const DueCase& c : cases) {
    CrawlSchedule schedule(c.gap, At(12, 0));
    EXPECT_EQ(schedule.Due(c.stamp), c.due) << c.gap << " " << c.stamp;
    EXPECT_EQ(schedule.NotDue(), c.due ? 0 : 1) << c.stamp;
  }
}

TEST(CrawlScheduleTest, WaitsForTheFirstSourceToFallDue) {
  CrawlSchedule schedule(10, At(12, 0));
  EXPECT_FALSE(schedule.Due("2026-03-10 11:57:00")); // due 12:07
  EXPECT_FALSE(schedule.Due("2026-03-10 11:55:00")); // due 12:05
  EXPECT_EQ(schedule.WaitAfter(At(12, 0)), minutes(5));
  schedule.Crawled(At(12, 1)); // due 12:11: later than the others
  EXPECT_EQ(schedule.WaitAfter(At(12, 2)), minutes(3));
  EXPECT_EQ(schedule.WaitAfter(At(12, 6)), minutes(0)); // one is due already
  schedule.Left();                                      // a due source the pass did not reach
  EXPECT_EQ(schedule.WaitAfter(At(12, 2)), minutes(0));
}

TEST(CrawlScheduleTest, NoGapNeverWaits) {
  CrawlSchedule schedule(0, At(12, 0));
  schedule.Crawled(At(12, 0));
  EXPECT_EQ(schedule.WaitAfter(At(12, 0)), minutes(0));
}

} // namespace
} // namespace lanshan::collect

/*
 * Checks the LocalDateTime helpers. FormatDateTime and FormatDate write the fixed zero-padded
 * form, and ParseDateTime reads back only that form. AddDays moves by whole days, keeping the
 * clock time and clamping to years 1 through 9999. FromLocalDateTime and ToLocalDateTime convert
 * through the machine's local zone.
 */
#include "core/text/date_time.h"

#include <gtest/gtest.h>

#include <limits>

namespace lanshan::text {
namespace {

TEST(DateTimeTest, FormatsWithLeadingZeros) {
  EXPECT_EQ(FormatDateTime(LocalDateTime{2024, 3, 5, 7, 8, 9}), "2024-03-05 07:08:09");
  EXPECT_EQ(FormatDate(LocalDateTime{2024, 3, 5, 7, 8, 9}), "2024-03-05");
}

TEST(DateTimeTest, ParsesWhatItFormats) {
  const auto parsed = ParseDateTime("2024-02-29 23:59:58");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(*parsed, (LocalDateTime{2024, 2, 29, 23, 59, 58}));
  const auto dateOnly = ParseDateTime("2024-02-29");
  ASSERT_TRUE(dateOnly);
  EXPECT_EQ(*dateOnly, (LocalDateTime{2024, 2, 29, 0, 0, 0}));
}

// ParseDateTime wants exactly two digits in each field and a single blank before the time. So
// "2024-1-01", a 'T' separator, hour 24 and minute 60 are all rejected, as are impossible days
// such as 2023-02-29.
TEST(DateTimeTest, RejectsAnythingElse) {
  for (const char* bad :
       {"", "2024-02-30 00:00:00", "2023-02-29", "2024-13-01", "2024-1-01", "2024-01-01 24:00:00",
        "2024-01-01 12:60:00", "2024-01-01T12:00:00", "2024-01-01 12:00:0x", "abcd-ef-gh"}) {
    EXPECT_FALSE(ParseDateTime(bad)) << bad;
  }
}

// Crosses the leap day, a month boundary, and a year boundary both backwards and forwards; a count
// of zero returns the same value.
TEST(DateTimeTest, AddDaysKeepsTheWallClockTime) {
  EXPECT_EQ(AddDays(LocalDateTime{2024, 3, 1, 10, 20, 30}, -1), (LocalDateTime{2024, 2, 29, 10, 20, 30}));
  EXPECT_EQ(AddDays(LocalDateTime{2024, 1, 10, 0, 0, 1}, -15), (LocalDateTime{2023, 12, 26, 0, 0, 1}));
  EXPECT_EQ(AddDays(LocalDateTime{2023, 12, 31, 23, 59, 59}, 1), (LocalDateTime{2024, 1, 1, 23, 59, 59}));
  EXPECT_EQ(AddDays(LocalDateTime{2024, 5, 6, 1, 2, 3}, 0), (LocalDateTime{2024, 5, 6, 1, 2, 3}));
}

// A count too large in either direction lands on 9999-12-31 or 0001-01-01 at the same clock time.
// INT_MIN is listed beside -INT_MAX because it has no positive counterpart in int.
TEST(DateTimeTest, AddDaysStopsAtTheFirstAndLastDayAYearOfFourDigitsHolds) {
  const LocalDateTime now{2026, 12, 13, 8, 0, 0};
  const struct {
    int days;
    LocalDateTime moved;
  } cases[] = {
      {1000000000, {9999, 12, 31, 8, 0, 0}},
      {std::numeric_limits<int>::max(), {9999, 12, 31, 8, 0, 0}},
      {-1000000000, {1, 1, 1, 8, 0, 0}},
      {-std::numeric_limits<int>::max(), {1, 1, 1, 8, 0, 0}},
      {std::numeric_limits<int>::min(), {1, 1, 1, 8, 0, 0}},
      {-365, {2025, 12, 13, 8, 0, 0}},
  };
  // The string comparison works as date order only because every field is zero-padded to a fixed
  // width. For example, "2025-12-13 08:00:00" sorts before "2026-12-13 08:00:00".
  for (const auto& c : cases) {
    EXPECT_EQ(AddDays(now, c.days), c.moved) << c.days;
    // Never on the wrong side of the day it counts from.
    EXPECT_EQ(FormatDateTime(AddDays(now, c.days)) < FormatDateTime(now), c.days < 0) << c.days;
  }
}

// FormatDateTime also accepts the time point that FromLocalDateTime returns, and prints it in
// local time, so the round trip gives back the same text.
TEST(DateTimeTest, LocalTimeRoundTrips) {
  const LocalDateTime local{2024, 6, 15, 12, 34, 56};
  EXPECT_EQ(ToLocalDateTime(FromLocalDateTime(local)), local);
  EXPECT_EQ(FormatDateTime(FromLocalDateTime(local)), "2024-06-15 12:34:56");
}

} // namespace
} // namespace lanshan::text

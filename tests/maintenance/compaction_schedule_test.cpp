/*
 * Table-driven checks of the two compaction-schedule functions. DaysSinceCompaction turns the
 * stored date of the last compaction into a day count against a fixed clock, and CompactionDue
 * decides from that count and an optional file size. Each table row carries a name, and CaseName
 * turns it into the test's name.
 */
#include "core/maintenance/compaction_schedule.h"

#include "support/table_cases.h"

#include <gtest/gtest.h>

namespace lanshan::maintenance {
namespace {

using test_support::CaseName;

// A fixed clock, so that the expected day counts do not change with the day the tests run.
const text::LocalDateTime kNow{2026, 12, 13, 9, 5, 3};

struct AgeCase {
  const char* name;
  const char* stored;
  int age;
};

// Only a plain YYYY-MM-DD date of the real calendar is counted. For example, 2026-12-08 against
// 09:05:03 on 2026-12-13 is 5 days and 9 hours, truncated to 5. Any other text, including a valid
// date with extra characters, reads as 100.
const AgeCase kAgeCases[] = {
    {"Today", "2026-12-13", 0},
    {"FourDaysOld", "2026-12-09", 4},
    {"FiveDaysOld", "2026-12-08", 5},
    {"AcrossAYear", "2025-12-13", 365},
    {"NeverCompacted", "", 10208}, // read as 1999-01-01
    // Without sign: a day ahead of the clock counts like one behind it,
    // truncated from midnight of that day (1 day and 15 hours).
    {"TomorrowButOne", "2026-12-15", 1},
    {"Garbage", "昨天", 100},
    {"NotADayOfTheCalendar", "2026-02-30", 100},
    {"MonthThirteen", "2026-13-01", 100},
    {"DateAndTime", "2026-12-08 10:00:00", 100},
    {"SlashSeparated", "2026/12/08", 100},
    {"TrailingSpace", "2026-12-08 ", 100},
};

class DaysSinceCompactionTest : public ::testing::TestWithParam<AgeCase> {};

TEST_P(DaysSinceCompactionTest, CountsWholeDaysOrOneHundred) {
  EXPECT_EQ(DaysSinceCompaction(GetParam().stored, kNow), GetParam().age);
}

INSTANTIATE_TEST_SUITE_P(Stored, DaysSinceCompactionTest, ::testing::ValuesIn(kAgeCases), CaseName);

struct DueCase {
  const char* name;
  int age;
  std::optional<std::uintmax_t> bytes;
  bool due;
};

// A binary mebibyte, so 5 * kMiB is 5,242,880 bytes.
constexpr std::uintmax_t kMiB = 1024 * 1024;

// A database is due only when it holds at least 5 MiB and is at least 5 days old. 4,900,000 bytes
// stays under the line even at 1000 days, and an absent file (nullopt) is never due.
const DueCase kDueCases[] = {
    {"FiveMiBFiveDays", 5, 5 * kMiB, true},
    {"FiveMiBFourDays", 4, 5 * kMiB, false},
    {"OneByteShortOfFiveMiB", 100, 5 * kMiB - 1, false},
    {"FourPointNineMegabytes", 1000, 4'900'000, false},
    {"LargeAndOld", 100, 1024 * kMiB, true},
    {"NoFile", 100, std::nullopt, false},
};

class CompactionDueTest : public ::testing::TestWithParam<DueCase> {};

TEST_P(CompactionDueTest, NeedsSizeAndAge) {
  EXPECT_EQ(CompactionDue(GetParam().age, GetParam().bytes), GetParam().due);
}

INSTANTIATE_TEST_SUITE_P(Files, CompactionDueTest, ::testing::ValuesIn(kDueCases), CaseName);

} // namespace
} // namespace lanshan::maintenance

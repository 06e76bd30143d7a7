/*
 * Checks IsoDateTimeAsLocalText, which reads an ISO 8601 date or date-time and returns it in the
 * local text form, or nullopt when it cannot. A time without an offset keeps its wall-clock value.
 * A time with Z or an offset is converted to the zone the test runs in, so those expected values
 * are computed by LocalOfUtc rather than written out.
 */
#include "core/text/iso_date_time.h"
#include "support/table_cases.h"

#include "core/text/date_time.h"

#include <gtest/gtest.h>

#include <chrono>

namespace lanshan::text {
namespace {

using namespace std::chrono;
using test_support::CaseName;

// The local text of an instant given in UTC, whatever zone the test runs in.
std::string LocalOfUtc(sys_days day, hours h, minutes m, seconds s = seconds(0)) {
  // Adds the parts to the UTC day and casts to system_clock::duration, the type ToLocalDateTime
  // takes, then formats with seconds.
  return FormatDateTime(ToLocalDateTime(time_point_cast<system_clock::duration>(day + h + m + s)));
}

struct IsoCase {
  const char* name;
  std::string text;
  std::optional<std::string> expected;
};

class IsoDateTimeTest : public ::testing::TestWithParam<IsoCase> {};
// nullopt in `expected` means the text must be refused.
TEST_P(IsoDateTimeTest, ReadsAsLocalText) {
  EXPECT_EQ(IsoDateTimeAsLocalText(GetParam().text), GetParam().expected);
}

// The UTC day that the offset cases are measured against.
const sys_days kDay = 2026y / December / 13;

// For example, 08:30+08:00 on the 13th is 00:30 UTC on kDay, and 22:00-05:00 on the 12th is 03:00
// UTC on the 13th. A missing seconds field becomes ":00", a fraction is dropped, and second 60 is
// shown as 59. In "OffsetBeyondTheClocksYears", 23:00 at -14:00 on 9999-12-31 is 13:00 UTC on a
// day in year 10000, so it is refused, while the same time with no offset is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, IsoDateTimeTest,
    ::testing::Values(
        IsoCase{"DateAlone", "2026-12-13", "2026-12-13"},
        IsoCase{"BlanksAround", "  2026-12-13 \n", "2026-12-13"},
        IsoCase{"LocalTimeWithT", "2026-12-13T08:30", "2026-12-13 08:30:00"},
        IsoCase{"LocalTimeWithSpace", "2026-12-13 08:30:05", "2026-12-13 08:30:05"},
        IsoCase{"FractionDropped", "2026-12-13T08:30:05.250", "2026-12-13 08:30:05"},
        IsoCase{"LeapSecondShownAsTheOneBefore", "2026-12-31T23:59:60", "2026-12-31 23:59:59"},
        IsoCase{"Utc", "2026-12-13T00:30:00Z", LocalOfUtc(kDay, 0h, 30min)},
        IsoCase{"BeijingOffset", "2026-12-13T08:30:00+08:00", LocalOfUtc(kDay, 0h, 30min)},
        IsoCase{"OffsetWithoutColon", "2026-12-13T08:30:00+0800", LocalOfUtc(kDay, 0h, 30min)},
        IsoCase{"OffsetHoursOnly", "2026-12-13T08:30+08", LocalOfUtc(kDay, 0h, 30min)},
        IsoCase{"BlankBeforeOffset", "2026-12-13 08:30:00 +0800", LocalOfUtc(kDay, 0h, 30min)},
        IsoCase{"WestOffsetCrossesMidnight", "2026-12-12T22:00:00-05:00", LocalOfUtc(kDay, 3h, 0min)},
        IsoCase{"FractionAndOffset", "2026-12-13T08:30:00.5+08:00", LocalOfUtc(kDay, 0h, 30min)},
        IsoCase{"NoSuchDay", "2026-02-29", std::nullopt}, IsoCase{"LeapDay", "2028-02-29", "2028-02-29"},
        IsoCase{"NoSuchHour", "2026-12-13T24:00", std::nullopt},
        IsoCase{"NoSuchMonth", "2026-13-01", std::nullopt}, IsoCase{"ShortMonth", "2026-1-13", std::nullopt},
        IsoCase{"SlashDate", "2026/12/13", std::nullopt},
        IsoCase{"ChineseDate", "2026年12月13日", std::nullopt},
        IsoCase{"TrailingWords", "2026-12-13T08:30:00 Beijing", std::nullopt},
        IsoCase{"OffsetTooLarge", "2026-12-13T08:30:00+15:00", std::nullopt},
        IsoCase{"EmptyFraction", "2026-12-13T08:30:00.Z", std::nullopt},
        IsoCase{"OffsetBeyondTheClocksYears", "9999-12-31T23:00:00-14:00", std::nullopt},
        IsoCase{"LocalTimeInAnyYear", "9999-12-31T23:00:00", "9999-12-31 23:00:00"},
        IsoCase{"Empty", "", std::nullopt}),
    CaseName);

} // namespace
} // namespace lanshan::text

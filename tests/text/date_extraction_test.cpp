/*
 * Checks ExtractDate, which finds the first valid date (with an optional time) in free text and
 * returns it with hyphens and colons, or an empty string when there is none. It also checks
 * IsLooseDateTime, which accepts only a whole string already in that hyphen-and-colon form. Both
 * are driven by parameterised tables named through CaseName. A final test feeds multi-megabyte
 * inputs and bytes that are not valid UTF-8.
 */
#include "core/text/date_extraction.h"
#include "support/table_cases.h"

#include <gtest/gtest.h>

#include <string>

namespace lanshan::text {
namespace {

using test_support::CaseName;

// One row of the ExtractDate table; `name` becomes the test's suffix through CaseName, so it must
// be unique and made only of letters, digits and underscores, as gtest requires.
struct DateCase {
  const char* name;
  std::string text;
  std::string expected;
};

class ExtractDateTest : public ::testing::TestWithParam<DateCase> {};
// An empty `expected` means no date should be found in the text.
TEST_P(ExtractDateTest, FindsTheFirstDate) {
  EXPECT_EQ(ExtractDate(GetParam().text), GetParam().expected);
}
// Digits are kept as written and not padded: "2014.3.8" becomes "2014-3-8". A year and month
// without a day ("2013年9月") yields nothing, and an impossible day or hour rejects the candidate.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExtractDateTest,
    ::testing::Values(DateCase{"ChineseWithTime", "发表于2013年10月29日 15:30 评论", "2013-10-29 15:30"},
                      DateCase{"Slashes", "(2013/10/29)", "2013-10-29"},
                      DateCase{"MonthOnly", "2013年9月", ""}, DateCase{"Dots", "更新 2014.3.8", "2014-3-8"},
                      DateCase{"WithSeconds", "2012-01-02 03:04:05 来源", "2012-01-02 03:04:05"},
                      DateCase{"FullWidthColon", "2012-01-02 03：04", "2012-01-02 03:04"},
                      DateCase{"EnumerationComma", "2015、6、1", "2015-6-1"},
                      DateCase{"TrailingSeparatorsDropped", "2013-10-29 15:30:-x", "2013-10-29 15:30"},
                      // Any year 2000-2099.
                      DateCase{"Year2021", "2021-05-01", "2021-05-01"},
                      DateCase{"Year2009", "2009-12-31", "2009-12-31"},
                      DateCase{"Year1999", "1999-12-31", ""}, DateCase{"NotADay", "2013-02-30", ""},
                      DateCase{"BadTime", "2013-02-03 25:00", ""},
                      DateCase{"SkipsAnEarlierNonDate", "2013年 然后 2014年05月06日", "2014-05-06"},
                      DateCase{"NumberBeforeDate", "编号201345 2013-4-5", "2013-4-5"},
                      // The nine-unit shape test sees "2013-1-5 " and its blank.
                      DateCase{"ShortFieldsThenTimeFailTheShapeTest", "2013-1-5 10:00", ""},
                      DateCase{"ShortFieldsAlone", "2013-1-5", "2013-1-5"},
                      DateCase{"NoDigits", "没有日期", ""}, DateCase{"Empty", "", ""}),
    CaseName);

// One row of the IsLooseDateTime table: the text and whether it should be accepted.
struct LooseCase {
  const char* name;
  std::string text;
  bool expected;
};

class IsLooseDateTimeTest : public ::testing::TestWithParam<LooseCase> {};
// Fields may have one or two digits. A time needs at least hours and minutes, leap days are
// checked, and any trailing character rejects the whole string.
TEST_P(IsLooseDateTimeTest, AcceptsTheSystemFormat) {
  EXPECT_EQ(IsLooseDateTime(GetParam().text), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Cases, IsLooseDateTimeTest,
                         ::testing::Values(LooseCase{"Date", "2013-10-29", true},
                                           LooseCase{"OneDigitFields", "2013-1-2 3:4:5", true},
                                           LooseCase{"HourMinute", "2013-10-29 15:30", true},
                                           LooseCase{"HourOnly", "2013-10-29 15", false},
                                           LooseCase{"LeapDay", "2012-2-29", true},
                                           LooseCase{"NoLeapDay", "2013-2-29", false},
                                           LooseCase{"ThreeDigitMonth", "2013-100-1", false},
                                           LooseCase{"TrailingText", "2013-10-29x", false},
                                           LooseCase{"Minute60", "2013-10-29 1:60", false}),
                         CaseName);

// Each "2013年" is 7 bytes in UTF-8, so the first input is about 7 MB of year-only candidates that
// never complete into a date.
TEST(ExtractDateBadInputTest, HugeAndBrokenText) {
  std::string years;
  for (int i = 0; i < 1'000'000; ++i)
    years += "2013年";
  EXPECT_EQ(ExtractDate(years), "");
  EXPECT_EQ(ExtractDate(years + "2013年1月2日"), ""); // each candidate runs into the next year
  // Ten million digits with no separators, so no candidate ever forms.
  EXPECT_EQ(ExtractDate(std::string(10'000'000, '2')), "");
  // The explicit length of 12 keeps the embedded NUL. The invalid leading byte and the lone
  // trailing lead byte must not hide the date between them.
  EXPECT_EQ(ExtractDate(std::string("\xFF\0 2013-4-5\xE4", 12)), "2013-4-5");
}

} // namespace
} // namespace lanshan::text

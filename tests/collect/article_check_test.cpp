/*
 * Checks the collector's article tests through tables of cases. It covers how text is weighed by
 * width, how the first publish date is found in HTML and normalized, and how a page is judged an
 * article from its title or from the longest text run between links. Dates are checked three ways:
 * found in the page, taken from a caller's default, or set to today's local date. The last tests
 * feed pages of many megabytes and broken bytes, which must come back with no article or no date.
 */
#include "core/collect/article_check.h"
#include "support/table_cases.h"

#include "core/text/date_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace lanshan::collect {
namespace {

using test_support::CaseName;

using test_support::Repeat;

struct CountCase {
  const char* name;
  std::string text;
  int wide;
  int weighted;
};

class TextWeightTest : public ::testing::TestWithParam<CountCase> {};
TEST_P(TextWeightTest, CountsWidthUnits) {
  EXPECT_EQ(WideCharCount(GetParam().text), GetParam().wide);
  EXPECT_EQ(WeightedLength(GetParam().text), GetParam().weighted);
}
// By these cases each Chinese character adds 1 to both counts. ASCII letters add nothing to the
// wide count and half to the weighted one, rounded down: 5 letters give 2, and 股票ST gives 2 + 1 =
// 3. Tags and spaces add nothing.
INSTANTIATE_TEST_SUITE_P(Cases, TextWeightTest,
                         ::testing::Values(CountCase{"Chinese", "央行降准", 4, 4},
                                           CountCase{"AsciiWeighsHalf", "abcde", 0, 2},
                                           CountCase{"SpacesWeighNothing", "a b c d", 0, 2},
                                           CountCase{"TagsDoNotCount", "<b>央行</b>ab", 2, 3},
                                           CountCase{"Delete", "\x7F\x7F", 1, 1},
                                           CountCase{"Mixed", "股票ST", 2, 3}, CountCase{"Empty", "", 0, 0}),
                         CaseName);

struct DateCase {
  const char* name;
  std::string text;
  std::string expected;
};

class FindPublishDateTest : public ::testing::TestWithParam<DateCase> {};
TEST_P(FindPublishDateTest, FindsTheFirstDate) {
  EXPECT_EQ(FindPublishDate(GetParam().text), GetParam().expected);
}
// Dates keep the field widths as written, so 2013-5-6 stays unpadded. Chinese year, month, day,
// hour and minute marks become '-' and ':', and a letter O or o reads as zero. 〇 and 十 are not
// converted, so those cases find nothing. Script text is skipped, tags between fields are dropped,
// and an hour without minutes is cut off.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindPublishDateTest,
    ::testing::Values(
        DateCase{"ChineseWithTime", "<p>发布时间：2013年10月29日 15:30</p>", "2013-10-29 15:30"},
        DateCase{"ChineseNumeralsWithTen", "日期：二零一三年十月", ""},
        DateCase{"ChineseNumerals", "日期：二零一三年五月六日", "2013-5-6"},
        // "二" as the very first character is never a start, as it never was.
        DateCase{"ChineseTwoAtTheVeryStart", "二零一三年五月六日", ""},
        DateCase{"CircleZeroNotConverted", "日期：二〇一三年五月六日", ""},
        DateCase{"LetterOAsZero", "2O13-o5-06", "2013-05-06"},
        DateCase{"HoursMinutesInChinese", "2013年5月6日 8时30分", "2013-5-6 8:30"},
        DateCase{"Seconds", "2013-05-06 08:30:15", "2013-05-06 08:30:15"},
        DateCase{"TimeWithoutMinutesDropped", "2013-05-06 08", "2013-05-06"},
        DateCase{"DoubleSpace", "2013-05-06  08:30", "2013-05-06 08:30"},
        DateCase{"Slashes", "(2013/05/06)", "2013-05-06"},
        // The nine-unit shape test sees "2013-5-6)".
        DateCase{"ShortFieldsThenBracket", "(2013/5/6)", ""},
        DateCase{"ScriptIgnored", "<script>var d='2012-01-01';</script>2013-02-03", "2013-02-03"},
        DateCase{"TagsBetweenRemoved", "2013-<b>02</b>-03", "2013-02-03"},
        // Any year 2000-2099.
        DateCase{"Year2021", "2021-05-01", "2021-05-01"},
        DateCase{"Year2009", "更新于 2009.12.31", "2009-12-31"}, DateCase{"Year1999", "1999-12-31", ""},
        DateCase{"NumbersFirst", "阅读 2345 次 2013-4-5", "2013-4-5"}, DateCase{"NoDate", "没有日期", ""}),
    CaseName);

// Each '2 x ' unit is a place where a date might start. With 100 of them before the date it is
// still found; with 600 the 500-place limit is passed and nothing is found.
TEST(FindPublishDateTest, StopsAfter500Places) {
  const std::string noise = Repeat("2 x ", 600);
  EXPECT_EQ(FindPublishDate(Repeat("2 x ", 100) + "2013-1-2"), "2013-1-2");
  EXPECT_EQ(FindPublishDate(noise + "2013-1-2"), "");
}

// The page has no anchors, so the 12-character title alone decides, and the whole page becomes the
// content.
TEST(ArticleCheckTest, HeavyTitleMakesAnArticle) {
  const std::string page = "<p>发表于2013年10月29日 15:30</p>";
  const ArticleResult r = ArticleCheckWithDefaultDate("央行宣布下调存款准备金率", page, 120, "");
  EXPECT_TRUE(r.isArticle);
  EXPECT_EQ(r.content, page);
  EXPECT_EQ(r.date, "2013-10-29 15:30");
}

struct RunCase {
  const char* name;
  int runLength;
  int threshold;
  bool article;
};

class ArticleRunTest : public ::testing::TestWithParam<RunCase> {};
// The run must exceed the threshold: 120 characters against 120 is no article, while 121 is. An
// article's content is the run alone; otherwise it is the whole page.
TEST_P(ArticleRunTest, LongestRunBetweenAnchorsDecides) {
  const std::string run = Repeat("字", GetParam().runLength);
  const std::string page = "<a href=1>首页</a>" + run + "<a href=2>下页</a>短<a href=3>x</a>";
  const ArticleResult r = ArticleCheckWithDefaultDate("短标题", page, GetParam().threshold, "");
  EXPECT_EQ(r.isArticle, GetParam().article);
  EXPECT_EQ(r.content, GetParam().article ? run : page);
}
INSTANTIATE_TEST_SUITE_P(Cases, ArticleRunTest,
                         ::testing::Values(RunCase{"ExactlyThresholdIsNot", 120, 120, false},
                                           RunCase{"SubscriptionThreshold", 120, 80, true},
                                           RunCase{"OneMore", 121, 120, true},
                                           RunCase{"Short", 10, 80, false}),
                         CaseName);

// A date in the page wins over the default. Without a default, the boolean chooses between no date
// and today's date.
TEST(ArticleCheckTest, Dates) {
  const std::string page = "<a href=1>x</a>" + Repeat("字", 100) + "<a href=2>y</a>";
  EXPECT_EQ(ArticleCheckWithDefaultDate("t", page, 80, "2020-01-02").date, "2020-01-02");
  EXPECT_EQ(ArticleCheckWithDefaultDate("t", page + "2015-3-4", 80, "2020-01-02").date, "2015-3-4");
  EXPECT_EQ(ArticleCheck("t", page, kSubscriptionRunThreshold, false).date, "");
  const std::string today = text::FormatDate(text::ToLocalDateTime(std::chrono::system_clock::now()));
  const std::string got = ArticleCheck("t", page, kSubscriptionRunThreshold, true).date;
  // The day may turn between the two reads; either is today.
  const std::string after = text::FormatDate(text::ToLocalDateTime(std::chrono::system_clock::now()));
  EXPECT_TRUE(got == today || got == after) << got;
}

// An empty page gets no date even when today's date is asked for.
TEST(ArticleCheckTest, EmptyPageIsNoArticle) {
  const ArticleResult r = ArticleCheck("央行宣布下调存款准备金率", "", kSiteCrawlerRunThreshold, true);
  EXPECT_FALSE(r.isArticle);
  EXPECT_EQ(r.date, "");
}

// Text inside script is left out of runs, so 200 characters there do not pass the threshold.
TEST(ArticleCheckTest, ScriptsAndSelectsDoNotCountAsRuns) {
  const std::string page = "<a href=1>x</a><script>" + Repeat("字", 200) + "</script><a href=2>y</a>";
  EXPECT_FALSE(ArticleCheck("t", page, kSiteCrawlerRunThreshold, false).isArticle);
}

// Each oversized input must return the plain answer: 8 MB of broken anchors, 10 MB of '2' or '<',
// and 9 MB of 二.
TEST(ArticleBadInputTest, HugeAndBrokenPages) {
  const std::string anchors = Repeat("</a>x<a ", 1'000'000);
  EXPECT_FALSE(ArticleCheck("t", anchors, kSiteCrawlerRunThreshold, false).isArticle);
  EXPECT_EQ(FindPublishDate(std::string(10'000'000, '2')), "");
  EXPECT_EQ(FindPublishDate(Repeat("二", 3'000'000)), "");
  EXPECT_EQ(FindPublishDate(std::string(10'000'000, '<')), "");
  // The length 12 is passed so the embedded NUL stays in; the NUL and the invalid bytes around the
  // date do not hide it.
  EXPECT_EQ(FindPublishDate(std::string("\xFF\0 2013-4-5\xE4", 12)), "2013-4-5");
  EXPECT_EQ(WeightedLength(std::string("\xFF\0a", 3)), 1);
}

} // namespace
} // namespace lanshan::collect

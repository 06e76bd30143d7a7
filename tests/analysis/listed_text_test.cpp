/*
 * Table tests for CleanListedText, which strips tags and &nbsp; from listed item text, plus the
 * round trip between KeywordSort values and their captions and the chart title text.
 */
#include "core/analysis/keyword_items.h"
#include "core/analysis/keyword_sort.h"
#include "core/analysis/keyword_trend.h"
#include "support/table_cases.h"

#include <gtest/gtest.h>

#include <string>

namespace lanshan::analysis {
namespace {

using test_support::CaseName;

// One case: the raw text and what CleanListedText should leave of it.
struct CleanCase {
  const char* name;
  std::string text;
  std::string listed;
};

class CleanListedTextTest : public ::testing::TestWithParam<CleanCase> {};
TEST_P(CleanListedTextTest, DropsTagsStraysAndSpaces) {
  EXPECT_EQ(CleanListedText(GetParam().text), GetParam().listed);
}
// A > with no tag after it and a < that never closes are kept. &nbsp; goes in any letter case, and
// one inside a tag leaves with the tag.
INSTANTIATE_TEST_SUITE_P(
    Cases, CleanListedTextTest,
    ::testing::Values(CleanCase{"BoldAndSpace", "<b>股票</b>&nbsp;上涨", "股票上涨"},
                      CleanCase{"Highlight", "茅台<em>涨停</em>", "茅台涨停"},
                      CleanCase{"StrayCloseBeforeTag", "a>b<i>c</i>", "abc"},
                      CleanCase{"StrayCloseWithoutTagStays", "a>b", "a>b"},
                      CleanCase{"UnclosedTagStays", "a<b", "a<b"},
                      CleanCase{"SpaceAnyCase", "x&NBSP;y&Nbsp;z", "xyz"},
                      CleanCase{"SpaceInsideTagRemovedWithIt", "<a title='&nbsp;'>t</a>", "t"},
                      CleanCase{"Plain", "新浪财经", "新浪财经"}, CleanCase{"Empty", "", ""}),
    CaseName);

TEST(KeywordSortTest, CaptionsNameTheFourOrders) {
  for (const KeywordSort sort :
       {KeywordSort::Total, KeywordSort::News, KeywordSort::Microblog, KeywordSort::Other})
    EXPECT_EQ(SortFromCaption(SortCaption(sort)), sort);
  EXPECT_EQ(SortCaption(KeywordSort::Total), "总计数量");
  EXPECT_EQ(SortCaption(KeywordSort::News), "新闻数量");
  EXPECT_EQ(SortCaption(KeywordSort::Microblog), "微博数量");
  EXPECT_EQ(SortCaption(KeywordSort::Other), "其它数量");
  // Only a full caption parses; the bare word 微博 and an empty string give nullopt.
  EXPECT_EQ(SortFromCaption("微博"), std::nullopt);
  EXPECT_EQ(SortFromCaption(""), std::nullopt);
}

TEST(ChartTitleTest, NamesTheKeywordAndDays) {
  // The keyword goes between the brackets as given, quote included.
  EXPECT_EQ(ChartTitle("茅台", 15), "[茅台]15天走势");
  EXPECT_EQ(ChartTitle("a'b", 7), "[a'b]7天走势");
}

} // namespace
} // namespace lanshan::analysis

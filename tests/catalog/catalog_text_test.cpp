/*
 * Table tests for CleanCategoryName and CleanKeywordText, which turn typed text into the stored
 * text. Both suites share one case type that holds the typed and the stored string.
 */
#include "core/catalog/catalog_text.h"

#include "case_printer.h"
#include "support/table_cases.h"

#include <gtest/gtest.h>

namespace lanshan::catalog {
namespace {

using testing::PrintTo;

struct CleanCase {
  const char* name;
  const char* typed;
  const char* stored;
};

class CategoryNameCleaning : public ::testing::TestWithParam<CleanCase> {};

TEST_P(CategoryNameCleaning, StoresTheCleanedName) {
  EXPECT_EQ(CleanCategoryName(GetParam().typed), GetParam().stored);
}

// Category names lose every ASCII space, tab, apostrophe and ASCII question mark, inside as well
// as at the ends. The ideographic space and the full-width question mark are kept.
INSTANTIATE_TEST_SUITE_P(Cases, CategoryNameCleaning,
                         ::testing::Values(CleanCase{"Plain", "宏观经济", "宏观经济"},
                                           CleanCase{"InnerSpacesApostropheQuestion", " 宏观 经'济? ",
                                                     "宏观经济"},
                                           CleanCase{"OnlyRemovedCharacters", " '? ", ""},
                                           CleanCase{"TabsTrimmed", "\t个股\t", "个股"},
                                           CleanCase{"IdeographicSpaceKept", "个股　追踪", "个股　追踪"},
                                           CleanCase{"FullWidthQuestionKept", "个股？", "个股？"}),
                         test_support::CaseName);

class KeywordTextCleaning : public ::testing::TestWithParam<CleanCase> {};

TEST_P(KeywordTextCleaning, StoresTheCleanedText) {
  EXPECT_EQ(CleanKeywordText(GetParam().typed), GetParam().stored);
}

// Keyword text is trimmed and loses apostrophes and question marks. ASCII and full-width commas
// and the ideographic space become spaces, and two spaces become one in a single pass. 'a ,b'
// still ends with two spaces, and a trailing comma leaves no blank. ASCII letter case is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeywordTextCleaning,
    ::testing::Values(CleanCase{"Plain", "贵州茅台", "贵州茅台"}, CleanCase{"Trimmed", "  降准 \t", "降准"},
                      CleanCase{"ApostropheAndQuestionRemoved", "茅'台?", "茅台"},
                      CleanCase{"CommasBecomeSpaces", "茅台,五粮液，泸州老窖", "茅台 五粮液 泸州老窖"},
                      CleanCase{"IdeographicSpace", "茅台　五粮液", "茅台 五粮液"},
                      CleanCase{"TwoSpacesBecomeOne", "茅台  五粮液", "茅台 五粮液"},
                      // One pass: four spaces leave two.
                      CleanCase{"OnePassOnly", "a    b", "a  b"},
                      CleanCase{"CommaAfterSpaceLeavesTwo", "a ,b", "a  b"},
                      CleanCase{"TrailingCommaLeavesNoBlank", "降准，", "降准"},
                      CleanCase{"OnlyRemovedCharacters", "'?'?", ""},
                      CleanCase{"AsciiCaseKept", "CPI cpi", "CPI cpi"}),
    test_support::CaseName);

} // namespace
} // namespace lanshan::catalog

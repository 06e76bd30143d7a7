#include "text/keyword_match.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lanshan::text {
namespace {

auto CaseName = [](const auto& info) { return std::string(info.param.name); };

struct SplitCase {
  const char* name;
  std::string keyword;
  std::vector<std::string> words;
};

class SplitKeywordWordsTest : public ::testing::TestWithParam<SplitCase> {};
TEST_P(SplitKeywordWordsTest, SplitsAtBlanksAndQuotes) {
  EXPECT_EQ(SplitKeywordWords(GetParam().keyword), GetParam().words);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitKeywordWordsTest,
    ::testing::Values(SplitCase{"Blanks", " 股票\tST\r\n600000 ", {"股票", "ST", "600000"}},
                      SplitCase{"QuotedWordKeepsBlanks", "\"big data\" 概念", {"big data", "概念"}},
                      SplitCase{"UnclosedQuoteRunsToTheEnd", "a \"b c", {"a", "b c"}},
                      SplitCase{"EmptyQuotesAreNoWord", "\"\" a", {"a"}},
                      SplitCase{"FullWidthSpaceIsText", "股票　基金", {"股票　基金"}},
                      SplitCase{"Empty", "", {}}),
    CaseName);

struct ContainsCase {
  const char* name;
  std::string keyword;
  std::string text;
  bool expected;
};

class ContainsAllWordsTest : public ::testing::TestWithParam<ContainsCase> {};
TEST_P(ContainsAllWordsTest, NeedsEveryWord) {
  EXPECT_EQ(ContainsAllWords(GetParam().keyword, GetParam().text), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Cases, ContainsAllWordsTest,
                         ::testing::Values(ContainsCase{"AnyOrderAnyCase", "股票 ST", "st股票", true},
                                           ContainsCase{"EmptyKeyword", "", "anything", true},
                                           ContainsCase{"BlankKeyword", "  \t", "", true},
                                           ContainsCase{"OneMissing", "股票 基金", "股票行情", false},
                                           ContainsCase{"QuotedPhrase", "\"a b\"", "xa by", true},
                                           ContainsCase{"QuotedPhraseSplit", "\"a b\"", "ab", false}),
                         CaseName);

struct HighlightCase {
  const char* name;
  std::string text;
  std::string keyword;
  std::string expected;
};

class HighlightWordsTest : public ::testing::TestWithParam<HighlightCase> {};
TEST_P(HighlightWordsTest, WrapsEveryOccurrence) {
  EXPECT_EQ(HighlightWords(GetParam().text, GetParam().keyword), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, HighlightWordsTest,
    ::testing::Values(HighlightCase{"SpelledAsInKeyword", "st股票与ST", "ST", "<em>ST</em>股票与<em>ST</em>"},
                      HighlightCase{"EachWordInTurn", "股票基金", "股票 基金", "<em>股票</em><em>基金</em>"},
                      HighlightCase{"NoMatch", "abc", "x", "abc"},
                      // A later word is searched in the text the earlier ones made.
                      HighlightCase{"LaterWordSeesEarlierTags", "a", "a em", "<<em>em</em>>a</<em>em</em>>"}),
    CaseName);

TEST(KeywordBadInputTest, HugeAndBrokenText) {
  const std::string big(5'000'000, 'a');
  EXPECT_TRUE(ContainsAllWords("A", big));
  EXPECT_FALSE(ContainsAllWords("ab", big));
  EXPECT_EQ(HighlightWords(std::string("\xFF\0st", 4), "ST"), std::string("\xFF\0<em>ST</em>", 13));
}

} // namespace
} // namespace lanshan::text

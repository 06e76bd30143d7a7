/*
 * Checks keyword matching. SplitKeywordWords breaks a keyword at ASCII blanks, with double quotes
 * grouping a phrase. ContainsAllWords needs every word somewhere in the text, ignoring ASCII case.
 * HighlightWords wraps each occurrence of each word in em tags, applying the words one after
 * another. The last two tests bound HighlightWords on huge text and on a keyword with many
 * repeated words.
 */
#include "core/text/keyword_match.h"
#include "support/table_cases.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lanshan::text {
namespace {

using test_support::CaseName;

// One row: a keyword and the words it should split into, in order.
struct SplitCase {
  const char* name;
  std::string keyword;
  std::vector<std::string> words;
};

class SplitKeywordWordsTest : public ::testing::TestWithParam<SplitCase> {};
TEST_P(SplitKeywordWordsTest, SplitsAtBlanksAndQuotes) {
  EXPECT_EQ(SplitKeywordWords(GetParam().keyword), GetParam().words);
}
// Tab, CR and LF separate words, but the full-width space does not. Empty quotes produce no word,
// and an unclosed quote runs to the end of the keyword.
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
// An empty or all-blank keyword has no words, so it matches any text, even an empty one. A quoted
// phrase must appear with its blank.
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
// The match is written with the keyword's spelling, so "st" becomes "<em>ST</em>". Later words do
// not match inside tags or words already highlighted: "em" skips the inserted tags, and "股" skips
// the wrapped "股票". A word repeated three times still wraps its match only once.
INSTANTIATE_TEST_SUITE_P(
    Cases, HighlightWordsTest,
    ::testing::Values(HighlightCase{"SpelledAsInKeyword", "st股票与ST", "ST", "<em>ST</em>股票与<em>ST</em>"},
                      HighlightCase{"EachWordInTurn", "股票基金", "股票 基金", "<em>股票</em><em>基金</em>"},
                      HighlightCase{"NoMatch", "abc", "x", "abc"},
                      HighlightCase{"LaterWordSkipsEarlierTags", "a em", "a em", "<em>a</em> <em>em</em>"},
                      HighlightCase{"LaterWordSkipsEarlierWords", "股票行情", "股票 股", "<em>股票</em>行情"},
                      HighlightCase{"RepeatedWord", "a<b", "< < <", "a<em><</em>b"}),
    CaseName);

// 5 million bytes of 'a': "A" is found despite the case difference, while "ab" never occurs.
TEST(KeywordBadInputTest, HugeAndBrokenText) {
  const std::string big(5'000'000, 'a');
  EXPECT_TRUE(ContainsAllWords("A", big));
  EXPECT_FALSE(ContainsAllWords("ab", big));
  // The explicit lengths keep the NUL. The 13 bytes are the 2 leading bytes, 4 for "<em>", 2 for
  // "ST" and 5 for "</em>".
  EXPECT_EQ(HighlightWords(std::string("\xFF\0st", 4), "ST"), std::string("\xFF\0<em>ST</em>", 13));
  // Many repeated words that match the inserted tags do not grow the text.
  std::string words;
  // 200 repeats of single-character words that all occur inside the em tags.
  for (int i = 0; i < 200; ++i)
    words += "< e m / > ";
  EXPECT_EQ(HighlightWords("<", words), "<em><</em>");
  EXPECT_EQ(HighlightWords(std::string(100'000, 'a'), words).size(), 100'000u);
}

// A keyword found by fuzzing whose repeated words used to double the text
// with every pass.
TEST(KeywordBadInputTest, FuzzedRepeatedWords) {
  // 95 bytes given by length so the embedded NULs stay. The part before the first newline is the
  // keyword, and the part after it is the text.
  const std::string input(
      "\x5f\x1d\x20\x41\x20\x3c\x20\x3c\x20\x41\x20\x61\x7c\x61\x20\x01\x00\x60\x70\x00\x65\x14\x4a\x41"
      "\x20\x3c\x20\x41\x20\x61\x20\x41\x20\x41\x20\x3c\x20\x3c\x20\x3c\x20\x41\x70\x00\x65\x14\x4a\x41"
      "\x20\x3c\x20\x41\x20\x61\x20\x41\x20\x41\x20\x3c\x20\x3c\x20\x3c\x20\x41\x3a\x20\x01\x00\x00\x60"
      "\x61\x20\x41\x20\x3c\x20\x3e\x00\x41\x20\x3c\x0a\x61\x7c\x61\x20\x61\x20\x41\x20\xfe\x20\x3c",
      95);
  const std::size_t cut = input.find('\n');
  const std::string text = input.substr(cut + 1);
  const std::string result = HighlightWords(text, input.substr(0, cut));
  // The result may grow at most to ten times the text.
  EXPECT_LE(result.size(), text.size() * 10);
}

} // namespace
} // namespace lanshan::text

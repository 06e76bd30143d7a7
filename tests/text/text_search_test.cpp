/*
 * Table tests for the byte-level search helpers: FindTextNoCase returns byte offsets, folds only
 * ASCII letters and matches whole characters, CutBetween takes the text between two markers, and
 * smaller helpers trim, replace, parse and count. The last test runs them on ten million bytes and
 * on broken UTF-8.
 */
#include "core/text/text_search.h"
#include "support/table_cases.h"

#include <gtest/gtest.h>

#include <string>

namespace lanshan::text {
namespace {

using test_support::CaseName;

using test_support::Repeat;

struct FindCase {
  const char* name;
  std::string needle;
  std::string text;
  std::size_t start;
  std::size_t expected;
};

class FindTextNoCaseTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindTextNoCaseTest, FindsTheFirstMatchFromStart) {
  const FindCase& c = GetParam();
  // kNotFound comes back for an empty needle or a start past the end; a match may begin exactly at
  // start.
  EXPECT_EQ(FindTextNoCase(c.needle, c.text, c.start), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FindTextNoCaseTest,
    ::testing::Values(
        FindCase{"IgnoresAsciiCase", "abc", "xxABCx", 0, 2}, FindCase{"FromStart", "ab", "abxab", 1, 3},
        FindCase{"AtStart", "ab", "abxab", 3, 3}, FindCase{"Absent", "abd", "xxABCx", 0, kNotFound},
        FindCase{"TooFewBytesLeft", "abc", "xxab", 0, kNotFound},
        FindCase{"StartPastEnd", "a", "aaa", 9, kNotFound}, FindCase{"EmptyNeedle", "", "aaa", 0, kNotFound},
        FindCase{"Chinese", "股票", "st股票", 0, 2}, FindCase{"ChineseNeverFolds", "ÄB", "äb", 0, kNotFound},
        FindCase{"NonLetterBytesExact", "<A ", "x<a y", 0, 1},
        // A needle that is the tail of a character is not found inside it.
        FindCase{"NoMatchInsideCharacter", "\xB8\xAD", "中", 0, kNotFound},
        FindCase{"StrayContinuationIsItsOwnCharacter", "\xB8", "a\xB8", 0, 1},
        FindCase{"NulBytes", std::string("\0b", 2), std::string("a\0B", 3), 0, 1}),
    CaseName);

struct CutCase {
  const char* name;
  std::string source;
  std::string start;
  std::string end;
  std::string expected;
};

class CutBetweenTest : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutBetweenTest, CutsBetweenMarkers) {
  const CutCase& c = GetParam();
  EXPECT_EQ(CutBetween(c.source, c.start, c.end), c.expected);
}

// The end marker is searched from the front of the source, and the result is empty when it is
// absent or lies before the start marker. An absent start marker acts as if found one byte before
// the text, so the cut begins at its length minus one: ZZ gives byte 1 and xABcd.
INSTANTIATE_TEST_SUITE_P(
    Cases, CutBetweenTest,
    ::testing::Values(CutCase{"BothPresent", "xxABcdEFyy", "AB", "EF", "cd"},
                      CutCase{"EndAbsent", "xxABcdyy", "AB", "EF", ""},
                      CutCase{"EndOnlyBeforeStart", "xxEFcdAByy", "AB", "EF", ""},
                      CutCase{"StartAbsentCutsFromItsLength", "xxABcdEFyy", "ZZ", "EF", "xABcd"},
                      CutCase{"EndSearchedFromTheFront", "EFxxABcdEFyy", "AB", "EF", ""},
                      CutCase{"EmptyStartMarker", "abcEF", "", "EF", "abc"},
                      CutCase{"EmptyEndMarker", "abcEF", "a", "", ""},
                      CutCase{"ChineseMarkers", "前<li>新闻</li>后", "<li>", "</li>", "新闻"},
                      // An absent Chinese start marker counts its GBK width, never
                      // splitting a character.
                      CutCase{"AbsentWideStartCutsOnCharacters", "新闻EF", "开始", "EF", "闻"},
                      CutCase{"CaseMatters", "xxabcdEFyy", "AB", "EF", "xabcd"}),
    CaseName);

TEST(TrimBlanksTest, RemovesSpacesAndControlCharacters) {
  // The explicit length keeps the NUL; NUL and \x01 are trimmed like blanks, while the inner space
  // stays.
  EXPECT_EQ(TrimBlanks(std::string(" \t\r\n\0 ab c \x01", 12)), "ab c");
  EXPECT_EQ(TrimBlanks("   "), "");
  EXPECT_EQ(TrimBlanks("　中　"), "　中　"); // full-width spaces are text
}

TEST(ReplaceAllTest, OnePassWithoutRescanning) {
  EXPECT_EQ(ReplaceAll("aaa", "a", "aa"), "aaaaaa");
  // Replaced text is not scanned again: the first two spaces become one, and the third, left
  // without a partner, stays, giving two.
  EXPECT_EQ(ReplaceAll("   ", "  ", " "), "  ");
  EXPECT_EQ(ReplaceAllNoCase("&NBSP;x&nbsp;", "&nbsp;", ""), "x");
  // An empty pattern changes nothing.
  EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
}

TEST(IsInt32TextTest, DigitsThatFit) {
  EXPECT_TRUE(IsInt32Text("20131029"));
  EXPECT_TRUE(IsInt32Text("-5"));
  EXPECT_TRUE(IsInt32Text("2147483647"));
  // One past the int32 maximum is rejected, as are empty text, a trailing blank and a letter.
  EXPECT_FALSE(IsInt32Text("2147483648"));
  EXPECT_FALSE(IsInt32Text(""));
  EXPECT_FALSE(IsInt32Text("12 "));
  EXPECT_FALSE(IsInt32Text("1a"));
}

struct CountCase {
  const char* name;
  std::string part;
  std::string text;
  int expected;
};

class CountOccurrencesTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(CountOccurrencesTest, CountsWithinTheWindow) {
  EXPECT_EQ(CountOccurrences(GetParam().part, GetParam().text), GetParam().expected);
}

// Overlapping matches count, so aa in aaaa gives 3. A Chinese character counts as two width units,
// so 1000 of them fill the 2000-unit window just as 2000 ASCII bytes do.
INSTANTIATE_TEST_SUITE_P(
    Cases, CountOccurrencesTest,
    ::testing::Values(CountCase{"Slashes", "/", "example.com/a/b/", 3},
                      CountCase{"Overlapping", "aa", "aaaa", 3}, CountCase{"None", "x", "abc", 0},
                      CountCase{"EmptyPart", "", "abc", 0}, CountCase{"Chinese", "新", "新新闻新", 3},
                      // After a match only the next 2000 width units are searched.
                      CountCase{"StopsBeyondTheWindow", "/", "/" + std::string(2000, 'x') + "/", 1},
                      CountCase{"WindowIncludesTheLastUnit", "/", "/" + std::string(1999, 'x') + "/", 2},
                      CountCase{"WindowCountsWidth", "/", "/" + Repeat("中", 1000) + "/", 1},
                      CountCase{"WideWindowIncludesTheLastUnit", "/", "/" + Repeat("中", 999) + "/", 2}),
    CaseName);

TEST(BadInputTest, SearchesSurviveHugeAndBrokenText) {
  const std::string lessThans(10'000'000, '<');
  EXPECT_EQ(FindTextNoCase("<a ", lessThans), kNotFound);
  EXPECT_EQ(CutBetween(lessThans, "<a", "</a>"), "");
  // The window starts again after each match, so all ten million '<' are counted.
  EXPECT_EQ(CountOccurrences("<", lessThans), 10'000'000);
  const std::string broken = "\xFF\xFE\xE4\xB8" + std::string(1, '\0') + "abc";
  EXPECT_EQ(FindTextNoCase("ABC", broken), 5u);
  // The marker \xE4 matches the lone byte at offset 2, and the cut runs from offset 3 up to the c
  // at offset 7, NUL included.
  EXPECT_EQ(CutBetween(broken, "\xE4", "c"), std::string("\xB8\0ab", 4));
}

} // namespace
} // namespace lanshan::text

/*
 * Tests the text helpers used for page titles: StripTags, DisplayWidth, ShortenTitle,
 * CutToShownWidth and CountOccurrences. Besides table cases, StripTags and ShortenTitle are
 * checked against simple reference versions on thousands of random texts. The random texts come
 * from fixed seeds, so a mismatch repeats on every run. The references are quadratic, so very long
 * inputs go only to the real functions, which must finish and keep the expected results.
 */
#include "core/pages/page_text.h"

#include "support/table_cases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <regex>
#include <string>
#include <vector>

namespace lanshan::pages {
namespace {

// The removal loop exactly as the pages describe it, quadratic and obvious.
std::string ReferenceStripTags(std::string text) {
  // Each pass looks at the first < and the first > left. A > before any < is dropped alone;
  // otherwise everything from that < through that > goes. "a>b<c" drops the > and stops at "ab<c",
  // since no > remains; "<a<b>c" drops "<a<b>" and leaves "c".
  while (text.find('<') != std::string::npos && text.find('>') != std::string::npos) {
    const std::size_t less = text.find('<');
    const std::size_t greater = text.find('>');
    if (greater < less)
      text.erase(greater, 1);
    else
      text.erase(less, greater - less + 1);
  }
  std::string out;
  // After the tags are gone, &nbsp; is removed in any letter case in one left-to-right pass that
  // does not rescan. So "&nb&nbsp;sp;" leaves "&nbsp;", while "&nb<i>sp;" first loses its tag and
  // then the joined &nbsp;.
  for (std::size_t i = 0; i < text.size();) {
    std::string six = text.substr(i, 6);
    for (char& c : six)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (six == "&nbsp;") {
      i += 6;
    } else {
      out.push_back(text[i++]);
    }
  }
  return out;
}

// Whole characters appended one by one, the width measured from scratch; a
// character reference outside a tag goes in whole.
std::string ReferenceShortenTitle(const std::string& title, int sourceWidth) {
  // Accepts a decimal or hex reference of up to 8 digits, or a name of up to 32 letters and digits
  // starting with a letter, each ended by a semicolon.
  static const std::regex kReference("^&(#[0-9]{1,8}|#[xX][0-9a-fA-F]{1,8}|[A-Za-z][A-Za-z0-9]{0,31});");
  std::string result;
  for (std::size_t i = 0; i < title.size();) {
    // Only ASCII and three-byte UTF-8 characters such as 中 occur in the texts fed here, so 1 or 3
    // bytes is always one whole character.
    std::size_t length = static_cast<unsigned char>(title[i]) < 0x80 ? 1 : 3; // test texts: ASCII and CJK
    std::smatch reference;
    const std::string rest = title.substr(i);
    // A character reference is taken whole only while the < and > counts so far are equal, that
    // is, outside a tag.
    if (std::count(result.begin(), result.end(), '<') == std::count(result.begin(), result.end(), '>') &&
        std::regex_search(rest, reference, kReference))
      length = static_cast<std::size_t>(reference.length(0));
    result += title.substr(i, length);
    i += length;
    const auto less = std::count(result.begin(), result.end(), '<');
    const auto greater = std::count(result.begin(), result.end(), '>');
    // The stop check runs after appending, so the character that pushes the width past 25 is kept.
    // While a tag is open the check is skipped, so tags are never cut. Thirty 股 with source width
    // 3 stop at 23, since 23 + 3 = 26.
    if (less == greater && DisplayWidth(result) + sourceWidth > 25) break;
  }
  std::size_t open = 0;
  std::size_t close = 0;
  for (std::size_t p = result.find("<em>"); p != std::string::npos; p = result.find("<em>", p + 1))
    ++open;
  for (std::size_t p = result.find("</em>"); p != std::string::npos; p = result.find("</em>", p + 1))
    ++close;
  // At most one </em> is added, closing an em that the cut left open.
  if (close < open) result += "</em>";
  return result;
}

std::string Repeat(const std::string& part, int times) {
  std::string out;
  for (int i = 0; i < times; ++i)
    out += part;
  return out;
}

// The pieces include fragments of &nbsp;, both letter cases of it, and em tags, so random joins
// build references, tags and stray brackets across piece borders.
std::string RandomText(std::mt19937& random, std::size_t length) {
  static const std::vector<std::string> pieces{"<", ">",  "a", "&",    "n",     "b",      "s",     "p",
                                               ";", "中", " ", "<em>", "</em>", "&nbsp;", "&NBSP;"};
  std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
  std::string text;
  for (std::size_t i = 0; i < length; ++i)
    text += pieces[pick(random)];
  return text;
}

struct StripCase {
  const char* name;
  std::string input;
  std::string expected;
};

class StripTagsTest : public ::testing::TestWithParam<StripCase> {};

TEST_P(StripTagsTest, RemovesTagsAndNbsp) {
  EXPECT_EQ(StripTags(GetParam().input), GetParam().expected);
}

// GreaterOnly and LessAtTheEnd stay unchanged because removal needs both brackets present.
INSTANTIATE_TEST_SUITE_P(Cases, StripTagsTest,
                         ::testing::Values(StripCase{"Em", "<em>股票</em>大涨", "股票大涨"},
                                           StripCase{"StrayGreater", "a>b<c", "ab<c"},
                                           StripCase{"TagThenStrayGreater", "<a>b>c<d", "bc<d"},
                                           StripCase{"TagInsideOpenTag", "<a<b>c", "c"},
                                           StripCase{"GreaterOnly", "a>b", "a>b"},
                                           StripCase{"LessAtTheEnd", "abc<", "abc<"},
                                           StripCase{"NbspInAnyCase", "x&nbsp;y&NbSp;z", "xyz"},
                                           StripCase{"NbspJoinedByATag", "&nb<i>sp;", ""},
                                           StripCase{"NbspAroundNbsp", "&nb&nbsp;sp;", "&nbsp;"},
                                           StripCase{"Empty", "", ""}),
                         test_support::CaseName);

// Lengths cycle from 0 to 39; ASSERT stops at the first mismatch and prints the text.
TEST(StripTagsTest, MatchesTheRemovalLoopOnRandomText) {
  std::mt19937 random(7);
  for (int i = 0; i < 3000; ++i) {
    const std::string text = RandomText(random, i % 40);
    ASSERT_EQ(StripTags(text), ReferenceStripTags(text)) << text;
  }
}

TEST(StripTagsTest, LongRunsStayLinear) {
  // 2,000,000 < with no > are all kept, and a million <> pairs leave nothing. 2,000,000 > before a
  // single < are each dropped alone, leaving only the <.
  EXPECT_EQ(StripTags(std::string(2'000'000, '<') + "x"), std::string(2'000'000, '<') + "x");
  EXPECT_EQ(StripTags(Repeat("<>", 1'000'000)), "");
  EXPECT_EQ(StripTags(std::string(2'000'000, '>') + "<"), "<");
}

struct WidthCase {
  const char* name;
  std::string text;
  int expected;
};

class DisplayWidthTest : public ::testing::TestWithParam<WidthCase> {};

TEST_P(DisplayWidthTest, HalvesVisibleGbkBytes) {
  EXPECT_EQ(DisplayWidth(GetParam().text), GetParam().expected);
}

// The table expects blanks, tags and &nbsp; to count nothing, a letter half, and a wide character
// or emoji one, with the sum rounded down. So "abc" gives 1, "a中" gives 1, and two DEL characters
// count like two letters.
INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayWidthTest,
    ::testing::Values(WidthCase{"Empty", "", 0}, WidthCase{"Chinese", "中文", 2},
                      WidthCase{"TwoLetters", "ab", 1}, WidthCase{"ThreeLetters", "abc", 1},
                      WidthCase{"LettersAndBlanks", "a b c d", 2}, WidthCase{"BlanksOnly", "\t\n\r ", 0},
                      WidthCase{"Tags", "<em>中</em>国", 2}, WidthCase{"Nbsp", "&nbsp;中", 1},
                      WidthCase{"SourceName", "新浪财", 3}, WidthCase{"LetterAndChinese", "a中", 1},
                      WidthCase{"Emoji", "😀", 1}, WidthCase{"DeleteCharacters", "\x7F\x7F", 1}),
    test_support::CaseName);

TEST(ShortenTitleTest, ThirtyChineseCharactersKeepTwentyThree) {
  const std::string title = Repeat("股", 30);
  // DisplayWidth("新浪财") is 3, and 23 股 bring the total to 26, past 25.
  EXPECT_EQ(ShortenTitle(title, DisplayWidth("新浪财")), Repeat("股", 23));
}

TEST(ShortenTitleTest, LatinTitleKeepsFortySixLetters) {
  const std::string title = Repeat("abcdefghij", 6);
  // Letters count half, so 46 letters reach width 23 and 23 + 3 passes 25; 45 letters would give
  // 22 + 3, which does not.
  EXPECT_EQ(ShortenTitle(title, 3), title.substr(0, 46));
}

TEST(ShortenTitleTest, CutInsideEmGetsItClosed) {
  const std::string title = Repeat("股", 20) + "<em>" + Repeat("涨", 10) + "</em>";
  // Tags add no width: 20 股 plus 3 涨 reach 23, and the em left open is closed.
  EXPECT_EQ(ShortenTitle(title, 3), Repeat("股", 20) + "<em>" + Repeat("涨", 3) + "</em>");
}

TEST(ShortenTitleTest, ShortTitlesStayWhole) {
  for (const std::string title : {"", "股票", "<em>股票</em>大涨", "a \"quoted\" title"})
    EXPECT_EQ(ShortenTitle(title, 3), title);
}

TEST(ShortenTitleTest, TagsDoNotCountAndAreNeverCut) {
  const std::string title = "<em>" + Repeat("股", 10) + "</em>" + "<b>" + Repeat("市", 20) + "</b>";
  // With source width 0 the cut comes at width 26, after 10 股 plus 16 市. The b tag stays open,
  // since only em gets closed.
  EXPECT_EQ(ShortenTitle(title, 0), "<em>" + Repeat("股", 10) + "</em><b>" + Repeat("市", 16));
}

TEST(ShortenTitleTest, UnbalancedLessIsNotShortenedPastIt) {
  // After the stray < the bracket counts never match again, so no width check runs and all 40 股
  // stay.
  const std::string title = "abc<" + Repeat("股", 40);
  EXPECT_EQ(ShortenTitle(title, 3), title);
}

struct ReferenceCutCase {
  const char* name;
  std::string title;
  std::string expected; // with source width 3: the title may reach width 22
};

class ShortenTitleReferenceTest : public ::testing::TestWithParam<ReferenceCutCase> {};

TEST_P(ShortenTitleReferenceTest, CountsAReferenceAsTheCharacterItShows) {
  EXPECT_EQ(ShortenTitle(GetParam().title, 3), GetParam().expected);
}

// "A&amp;BC" adds four narrow characters, width 2, bringing 21 to 23; a reference counts as the
// one character it shows and is never split.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShortenTitleReferenceTest,
    ::testing::Values(
        ReferenceCutCase{"amp", Repeat("股", 21) + "A&amp;BCDEF", Repeat("股", 21) + "A&amp;BC"},
        ReferenceCutCase{"amp_upper_case", Repeat("股", 21) + "A&AMP;BCDEF", Repeat("股", 21) + "A&AMP;BC"},
        ReferenceCutCase{"lt_gt_quot", Repeat("股", 21) + "&lt;&gt;&quot;&apos;xyz",
                         Repeat("股", 21) + "&lt;&gt;&quot;&apos;"},
        ReferenceCutCase{"numeric_wide", Repeat("股", 22) + "&#x4E2D;xyz", Repeat("股", 22) + "&#x4E2D;"},
        ReferenceCutCase{"decimal_wide", Repeat("股", 22) + "&#20013;xyz", Repeat("股", 22) + "&#20013;"},
        ReferenceCutCase{"decimal_ascii", Repeat("股", 21) + "&#65;&#66;&#67;&#68;&#69;",
                         Repeat("股", 21) + "&#65;&#66;&#67;&#68;"},
        ReferenceCutCase{"nbsp_counts_nothing", Repeat("股", 22) + "&nbsp;&NBSP;股股",
                         Repeat("股", 22) + "&nbsp;&NBSP;股"},
        ReferenceCutCase{"other_name_one_wide_character", Repeat("股", 22) + "&mdash;xyz",
                         Repeat("股", 22) + "&mdash;"},
        ReferenceCutCase{"reference_inside_em", Repeat("股", 21) + "<em>A&amp;BCD</em>",
                         Repeat("股", 21) + "<em>A&amp;BC</em>"}),
    [](const ::testing::TestParamInfo<ReferenceCutCase>& param) { return std::string(param.param.name); });

TEST(DisplayWidthTest, CountsReferencesAsShown) {
  EXPECT_EQ(DisplayWidth("A&amp;B"), 1);
  // Numeric references count by the character they name, so the two here give 2, while "&#32;"
  // counts as a blank and adds nothing.
  EXPECT_EQ(DisplayWidth("&#x4E2D;&#20013;"), 2);
  // Named references other than narrow ones such as &amp;, &lt; or &quot; count as one wide
  // character each.
  EXPECT_EQ(DisplayWidth("&mdash;&hellip;"), 2);
  EXPECT_EQ(DisplayWidth("&#32;&#32;"), 0);
}

TEST(CutToShownWidthTest, NeverSplitsAReference) {
  struct Case {
    std::string markup;
    std::size_t width;
    std::string expected;
  };
  // The width is counted in halves. 新浪& makes 5, and 财 would make 7, past 6. A reference is kept
  // whole or dropped, and a bare & counts as one narrow character.
  for (const Case& c : {Case{"新浪&amp;财经", 6, "新浪&amp;"}, Case{"新浪财经网", 6, "新浪财"},
                        Case{"AB&#x4E2D;C", 3, "AB"}, Case{"AB&#x4E2D;C", 4, "AB&#x4E2D;"},
                        Case{"&lt;&lt;&lt;", 2, "&lt;&lt;"}, Case{"a&b", 2, "a&"}, Case{"", 6, ""}})
    EXPECT_EQ(CutToShownWidth(c.markup, c.width), c.expected) << c.markup;
}

TEST(ShortenTitleTest, MatchesTheCharacterLoopOnRandomText) {
  std::mt19937 random(11);
  for (int i = 0; i < 3000; ++i) {
    const std::string text = RandomText(random, i % 60);
    // Source widths cycle from 0 to 6 and lengths from 0 to 59, so cuts land inside tags,
    // references and em pairs.
    const int width = i % 7;
    ASSERT_EQ(ShortenTitle(text, width), ReferenceShortenTitle(text, width)) << text;
  }
}

TEST(ShortenTitleTest, HugeTitlesFinish) {
  // 20,000 tag pairs have no width and stay whole; 50,000 股 still stop at width 23.
  EXPECT_EQ(ShortenTitle(Repeat("<b></b>", 20000), 3), Repeat("<b></b>", 20000));
  EXPECT_EQ(DisplayWidth(ShortenTitle(Repeat("股", 50000), 3)), 23);
}

struct CountCase {
  const char* name;
  std::string part;
  std::string text;
  int expected;
};

class CountOccurrencesTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(CountOccurrencesTest, CountsOverlappingWithinTheWindow) {
  // The argument order is the part first, then the text.
  EXPECT_EQ(CountOccurrences(GetParam().part, GetParam().text), GetParam().expected);
}

// Matches may overlap, and an empty part counts 0. The counted span starts at the first match: a
// second "a" 1,501 bytes after it counts, one 3,001 bytes after does not, and two adjacent matches
// lying past the first 3,000 bytes still count 2. With 中 in between, 999 of them keep the second
// match and 1,000 lose it.
INSTANTIATE_TEST_SUITE_P(
    Cases, CountOccurrencesTest,
    ::testing::Values(CountCase{"Overlapping", "aa", "aaaa", 3}, CountCase{"Apart", "ab", "xabyab", 2},
                      CountCase{"EmptyPart", "", "abc", 0}, CountCase{"EmptyText", "x", "", 0},
                      CountCase{"Tags", "<em>", "<em>a</em><em>b</em>", 2},
                      CountCase{"ChineseOverlapping", "股股", "股股股", 2},
                      CountCase{"SecondInsideTheWindow", "a", "a" + std::string(1500, 'x') + "a", 2},
                      CountCase{"SecondPastTheWindow", "a", "a" + std::string(3000, 'x') + "a", 1},
                      CountCase{"SecondInsideTheWindowAfterChinese", "a", "a" + Repeat("中", 999) + "a", 2},
                      CountCase{"SecondPastTheWindowAfterChinese", "a", "a" + Repeat("中", 1000) + "a", 1},
                      CountCase{"BothPastTheWindowStart", "a", std::string(3000, 'x') + "aa", 2}),
    test_support::CaseName);

} // namespace
} // namespace lanshan::pages

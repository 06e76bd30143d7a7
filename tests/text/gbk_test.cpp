/*
 * Checks GbkWidth, which counts one column per ASCII code point and two per any other code point,
 * and CutToGbkWidth, which cuts text to a width without splitting a character. It also checks the
 * GBK codec: ToGbkWithReferences writes GBK bytes and turns code points GBK lacks into decimal
 * character references, and GbkToUtf8 reads GBK back into UTF-8.
 */
#include "core/text/gbk_codec.h"
#include "core/text/gbk_width.h"

#include "support/table_cases.h"

#include <gtest/gtest.h>

namespace lanshan::text {
namespace {

TEST(GbkWidthTest, CountsOneForAsciiTwoForTheRest) {
  EXPECT_EQ(GbkWidth(""), 0u);
  EXPECT_EQ(GbkWidth("abc"), 3u);
  EXPECT_EQ(GbkWidth("中文"), 4u);
  // 1 for 'a' plus 2 for '中' plus 2 for the emoji gives 5; the emoji's four UTF-8 bytes still
  // count as one wide character.
  EXPECT_EQ(GbkWidth("a中😀"), 5u);
  EXPECT_EQ(GbkWidth("\xFF"), 2u); // a bad byte reads as U+FFFD
}

struct CutCase {
  const char* name;
  std::string text;
  std::size_t width;
  std::string expected;
};

class CutToGbkWidthTest : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutToGbkWidthTest, CutsOnCharacterBoundaries) {
  EXPECT_EQ(CutToGbkWidth(GetParam().text, GetParam().width), GetParam().expected);
}

// A character that would pass the width is left out whole. At width 5, "新浪" uses 4 and "财" would
// reach 6, so only two characters remain. A width of 0 gives an empty string.
INSTANTIATE_TEST_SUITE_P(Cases, CutToGbkWidthTest,
                         ::testing::Values(CutCase{"ThreeWideOfFive", "新浪财经网", 6, "新浪财"},
                                           CutCase{"HalfAWideIsLeftOut", "新浪财经网", 5, "新浪"},
                                           CutCase{"NarrowThenHalfAWide", "ab新浪", 3, "ab"},
                                           CutCase{"NarrowThenAWide", "ab新浪", 4, "ab新"},
                                           CutCase{"NarrowOnly", "abcdefgh", 6, "abcdef"},
                                           CutCase{"ShorterThanTheWidth", "新", 6, "新"},
                                           CutCase{"Empty", "", 6, ""}, CutCase{"ZeroWidth", "新浪", 0, ""}),
                         test_support::CaseName);

TEST(GbkCodecTest, EncodesChineseAsGbkBytes) {
  EXPECT_EQ(ToGbkWithReferences("中文abc"), "\xD6\xD0\xCE\xC4"
                                            "abc");
  EXPECT_EQ(GbkToUtf8("\xD6\xD0\xCE\xC4"
                      "abc"),
            "中文abc");
}

// References carry the decimal code point: U+1F600 is 128512 and U+20A9 is 8361.
TEST(GbkCodecTest, WritesCharactersGbkLacksAsReferences) {
  EXPECT_EQ(ToGbkWithReferences("a😀b"), "a&#128512;b");
  EXPECT_EQ(ToGbkWithReferences("😀😀"), "&#128512;&#128512;");
  EXPECT_EQ(ToGbkWithReferences("\xE2\x82\xA9"), "&#8361;"); // won sign
}

// A stray byte and a sequence cut short both become the reference for U+FFFD (65533). A NUL is
// copied through rather than ending the output, which the explicit length of 3 makes visible.
TEST(GbkCodecTest, InvalidUtf8AndNulDoNotBreakTheOutput) {
  EXPECT_EQ(ToGbkWithReferences("a\xFF"
                                "b"),
            "a&#65533;b");
  EXPECT_EQ(ToGbkWithReferences("\xE4\xB8"), "&#65533;");
  EXPECT_EQ(ToGbkWithReferences(std::string("a\0b", 3)), std::string("a\0b", 3));
}

// 20,000 repeats of mixed Chinese and ASCII text must survive the round trip through GBK
// unchanged.
TEST(GbkCodecTest, LongTextRoundTrips) {
  std::string text;
  for (int i = 0; i < 20000; ++i)
    text += "岚杉新闻 news ";
  EXPECT_EQ(GbkToUtf8(ToGbkWithReferences(text)), text);
}

// An invalid byte and a lone lead byte at the end (\xD6) each decode to U+FFFD, written as its
// three UTF-8 bytes.
TEST(GbkCodecTest, UndecodableBytesBecomeReplacementCharacters) {
  EXPECT_EQ(GbkToUtf8("a\xFF"
                      "b"),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(GbkToUtf8("\xD6"), "\xEF\xBF\xBD");
}

} // namespace
} // namespace lanshan::text

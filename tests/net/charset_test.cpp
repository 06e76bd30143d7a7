#include "core/net/charset.h"

#include <gtest/gtest.h>

#include <string>

#include "case_name.h"

namespace lanshan::net {
namespace {

// "新闻" in the two encodings pages arrive in.
const std::string kNewsUtf8 = "\xE6\x96\xB0\xE9\x97\xBB";
const std::string kNewsGbk = "\xD0\xC2\xCE\xC5";
const std::string kReplacement = "\xEF\xBF\xBD";

struct Utf8Case {
  const char* name;
  std::string bytes;
  bool valid;
};

class IsValidUtf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(IsValidUtf8Test, JudgesBytes) {
  EXPECT_EQ(IsValidUtf8(GetParam().bytes), GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(
    Table, IsValidUtf8Test,
    ::testing::Values(
        Utf8Case{"empty", "", true}, Utf8Case{"ascii", "abc <p>", true}, Utf8Case{"chinese", kNewsUtf8, true},
        Utf8Case{"four_byte", "\xF0\x9F\x98\x80", true}, Utf8Case{"nul_inside", std::string("a\0b", 3), true},
        Utf8Case{"gbk", kNewsGbk, false}, Utf8Case{"overlong", "\xC0\xAF", false},
        Utf8Case{"overlong_three", "\xE0\x80\xAF", false}, Utf8Case{"surrogate", "\xED\xA0\x80", false},
        Utf8Case{"above_max", "\xF4\x90\x80\x80", false}, Utf8Case{"truncated", "\xE6\x96", false},
        Utf8Case{"lone_continuation", "\x80", false}, Utf8Case{"ff_byte", "a\xFF", false}),
    testing::CaseName());

struct DecodeCase {
  const char* name;
  std::string raw;
  std::string expected;
};

class DecodePageTextTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodePageTextTest, GivesUtf8) {
  EXPECT_EQ(DecodePageText(GetParam().raw), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DecodePageTextTest,
    ::testing::Values(DecodeCase{"empty", "", ""}, DecodeCase{"ascii_kept", "<p>hi</p>", "<p>hi</p>"},
                      DecodeCase{"utf8_kept", "<b>" + kNewsUtf8 + "</b>", "<b>" + kNewsUtf8 + "</b>"},
                      DecodeCase{"gbk_decoded", "<b>" + kNewsGbk + "</b>", "<b>" + kNewsUtf8 + "</b>"},
                      DecodeCase{"blanks_only", " \r\n\t", " \r\n\t"},
                      DecodeCase{"gb18030_four_byte", "\x81\x30\x81\x30", "\xC2\x80"},
                      DecodeCase{"euro_two_byte", "\xA2\xE3", "\xE2\x82\xAC"},
                      DecodeCase{"undecodable_byte",
                                 "a\xFF"
                                 "b",
                                 "a" + kReplacement + "b"},
                      DecodeCase{"cut_lead_byte_at_end", kNewsGbk + "\xD0", kNewsUtf8 + kReplacement}),
    testing::CaseName());

TEST(DecodePageText, EveryByteValueGivesValidUtf8) {
  std::string all;
  for (int round = 0; round < 3; ++round)
    for (int b = 0; b < 256; ++b)
      all.push_back(static_cast<char>(b));
  const std::string text = DecodePageText(all);
  EXPECT_FALSE(text.empty());
  EXPECT_TRUE(IsValidUtf8(text));
}

struct CharsetCase {
  const char* name;
  std::string charset;
  std::string bytes;
  std::string expected;
};

class DecodeToUtf8Test : public ::testing::TestWithParam<CharsetCase> {};

TEST_P(DecodeToUtf8Test, HonoursTheNamedCharset) {
  EXPECT_EQ(DecodeToUtf8(GetParam().bytes, GetParam().charset), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DecodeToUtf8Test,
    ::testing::Values(CharsetCase{"no_name_gbk", "", kNewsGbk, kNewsUtf8},
                      CharsetCase{"gbk", "GBK", kNewsGbk, kNewsUtf8},
                      CharsetCase{"gb2312", "gb2312", kNewsGbk, kNewsUtf8},
                      CharsetCase{"gb18030", "GB18030", "\x81\x30\x81\x30", "\xC2\x80"},
                      CharsetCase{"quoted_name", "\"gbk\"", kNewsGbk, kNewsUtf8},
                      CharsetCase{"utf8", "UTF-8", kNewsUtf8, kNewsUtf8},
                      CharsetCase{"utf8_label_on_gbk_bytes", "utf-8", kNewsGbk, kNewsUtf8},
                      CharsetCase{"gbk_label_on_utf8_bytes", "gbk", kNewsUtf8, kNewsUtf8},
                      CharsetCase{"big5", "big5", "\xB7\x73\xBB\x44", "\xE6\x96\xB0\xE8\x81\x9E"},
                      CharsetCase{"latin1", "iso-8859-1", "caf\xE9", "caf\xC3\xA9"},
                      CharsetCase{"latin1_label_on_utf8_bytes", "ISO-8859-1", "caf\xC3\xA9", "caf\xC3\xA9"},
                      CharsetCase{"utf16le", "utf-16le", std::string("h\0i\0", 4), "hi"},
                      CharsetCase{"unknown_name", "x-no-such-charset", kNewsGbk, kNewsUtf8},
                      CharsetCase{"iconv_suffix_refused", "gbk//IGNORE", kNewsGbk, kNewsUtf8},
                      CharsetCase{"big5_bad_bytes", "big5", "a\xFF", "a" + kReplacement}),
    testing::CaseName());

// A UTF-8 page with one stray byte, as a page of "新闻新闻" with a byte cut off.
const std::string kStrayUtf8 = "<p>" + kNewsUtf8 + "\xE9" + kNewsUtf8 + "</p>";
const std::string kStrayRead = "<p>" + kNewsUtf8 + kReplacement + kNewsUtf8 + "</p>";

struct HtmlCase {
  const char* name;
  std::string contentType;
  std::string body;
  std::string expected;
};

class DecodeHtmlTest : public ::testing::TestWithParam<HtmlCase> {};

TEST_P(DecodeHtmlTest, HonoursTheDeclaredCharset) {
  EXPECT_EQ(DecodeHtml(GetParam().body, GetParam().contentType), GetParam().expected);
}

const std::string kMetaGbk = "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">";
const std::string kMetaUtf8 = "<META charset = 'UTF-8' />";

INSTANTIATE_TEST_SUITE_P(
    Table, DecodeHtmlTest,
    ::testing::Values(
        HtmlCase{"header_utf8_stray_byte", "text/html; charset=utf-8", kStrayUtf8, kStrayRead},
        HtmlCase{"meta_utf8_stray_byte", "text/html", kMetaUtf8 + kStrayUtf8, kMetaUtf8 + kStrayRead},
        HtmlCase{"meta_gbk", "text/html", kMetaGbk + kNewsGbk, kMetaGbk + kNewsUtf8},
        HtmlCase{"none_declared_gbk", "text/html", "<p>" + kNewsGbk, "<p>" + kNewsUtf8},
        HtmlCase{"none_declared_utf8", "", "<p>" + kNewsUtf8, "<p>" + kNewsUtf8},
        HtmlCase{"header_wins_over_meta", "text/html; charset=UTF-8", kMetaGbk + kStrayUtf8,
                 kMetaGbk + kStrayRead},
        HtmlCase{"header_gbk_wins_over_meta_utf8", "text/html; charset=gbk", kMetaUtf8 + kNewsGbk,
                 kMetaUtf8 + kNewsUtf8},
        HtmlCase{"unknown_charset_name", "text/html; charset=x-no-such", "<p>" + kNewsGbk, "<p>" + kNewsUtf8},
        HtmlCase{"unknown_meta_name", "", "<meta charset=\"bogus\">" + kNewsGbk,
                 "<meta charset=\"bogus\">" + kNewsUtf8},
        HtmlCase{"utf8_label_on_a_gbk_page", "text/html; charset=utf-8", "<p>" + kNewsGbk + kNewsGbk,
                 "<p>" + kNewsUtf8 + kNewsUtf8}),
    testing::CaseName());

struct ContentTypeCase {
  const char* name;
  std::string header;
  std::string charset;
};

class CharsetFromContentTypeTest : public ::testing::TestWithParam<ContentTypeCase> {};

TEST_P(CharsetFromContentTypeTest, FindsTheParameter) {
  EXPECT_EQ(CharsetFromContentType(GetParam().header), GetParam().charset);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CharsetFromContentTypeTest,
    ::testing::Values(ContentTypeCase{"none", "text/html", ""}, ContentTypeCase{"empty", "", ""},
                      ContentTypeCase{"plain", "text/html; charset=gbk", "gbk"},
                      ContentTypeCase{"upper_case", "text/html;CharSet=UTF-8", "utf-8"},
                      ContentTypeCase{"quoted", "text/html; charset=\"GB2312\"", "gb2312"},
                      ContentTypeCase{"later_parameter", "text/html; q=1; charset=big5 ", "big5"},
                      ContentTypeCase{"no_value", "text/html; charset", ""}),
    testing::CaseName());

} // namespace
} // namespace lanshan::net

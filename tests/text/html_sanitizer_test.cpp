/*
 * Checks SanitizeHtml. It keeps only a small set of inline tags (em, b, i, font, br, a, img),
 * lowercases them and strips their attributes, keeping only an http or https href or src. It
 * escapes stray '&', '<' and '>', and closes tags left open. Script-like elements lose their
 * content, while unknown tags lose only the tag itself. Control characters, bidirectional
 * formatting characters and invalid bytes are removed or replaced. Besides the table, the tests
 * cover SanitizeInline, repeat sanitizing, a cap on nesting, and 10 MB inputs.
 */
#include "core/text/html_sanitizer.h"

#include <gtest/gtest.h>

#include <string>

namespace lanshan::text {
namespace {

struct SanitizeCase {
  const char* name;
  std::string input;
  std::string expected;
};

// Does the same as test_support::CaseName; this file does not include table_cases.h.
std::string CaseName(const ::testing::TestParamInfo<SanitizeCase>& param) {
  return param.param.name;
}

class SanitizeHtmlTest : public ::testing::TestWithParam<SanitizeCase> {};

// Each row gives the exact expected output, so attribute order and quoting are part of the
// contract.
TEST_P(SanitizeHtmlTest, KeepsOnlyWhatIsAllowed) {
  EXPECT_EQ(SanitizeHtml(GetParam().input), GetParam().expected);
}

// A kept link gains target="_blank", and its href is re-quoted with any inner quote escaped as
// &quot;. A tag ends at the first '>', even inside a quoted value, so in "quote_with_greater" the
// rest becomes escaped text. A close tag for an outer element first closes the elements opened
// inside it. Bidi controls are dropped whether written raw or as references, while neighbouring
// code points are kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, SanitizeHtmlTest,
    ::testing::Values(
        SanitizeCase{"plain_text", "岚杉 news 2024", "岚杉 news 2024"},
        SanitizeCase{"em_kept", "<em>股票</em>大涨", "<em>股票</em>大涨"},
        SanitizeCase{"upper_case_tags_normalised", "<EM>a</EM><B>b</B>", "<em>a</em><b>b</b>"},
        SanitizeCase{"inline_attributes_dropped", "<em class=x onclick=\"alert(1)\">a</em>", "<em>a</em>"},
        SanitizeCase{"font_without_attributes", "<font color=red face=x>a</font>", "<font>a</font>"},
        SanitizeCase{"br_void", "a<br/>b<BR>c</br>", "a<br>b<br>c"},
        SanitizeCase{"entities_kept", "a&amp;b &lt;c&gt; &#20013; &#x4e2d; &nbsp;",
                     "a&amp;b &lt;c&gt; &#20013; &#x4e2d; &nbsp;"},
        SanitizeCase{"bare_ampersand", "AT&T & co &x", "AT&amp;T &amp; co &amp;x"},
        SanitizeCase{"stray_brackets", "1 < 2 > 0", "1 &lt; 2 &gt; 0"},
        SanitizeCase{"less_without_greater", "a <b c", "a &lt;b c"},
        SanitizeCase{"script_and_content_removed", "a<script>alert(1)</script>b", "ab"},
        SanitizeCase{"script_mixed_case", "a<ScRiPt type=x>alert(1)</sCrIpT >b", "ab"},
        SanitizeCase{"script_unclosed_drops_rest", "a<script>alert(1)", "a"},
        SanitizeCase{"script_end_lookalike", "<script>x</scriptx>y</script>z", "z"},
        SanitizeCase{"style_removed", "<style>body{}</style>t", "t"},
        SanitizeCase{"iframe_removed", "<iframe src=http://x>fallback</iframe>t", "t"},
        SanitizeCase{"object_removed", "<object data=x><param></object>t", "t"},
        SanitizeCase{"svg_removed", "<svg onload=alert(1)><script>x</script></svg>t", "t"},
        SanitizeCase{"unknown_tags_dropped_text_kept", "<div><p>段落</p><span>x</span></div>", "段落x"},
        SanitizeCase{"handler_on_unknown_tag", "<body onload=alert(1)>x", "x"},
        SanitizeCase{"comment_dropped", "a<!-- c -->b", "ab"},
        SanitizeCase{"doctype_dropped", "<!DOCTYPE html>x", "x"},
        SanitizeCase{"unclosed_inline_closed", "<b><em>x", "<b><em>x</em></b>"},
        SanitizeCase{"misnested_closes_inner", "<b><i>x</b>y</i>", "<b><i>x</i></b>y"},
        SanitizeCase{"stray_close_dropped", "x</em></b>", "x"},
        SanitizeCase{"link_http_kept", "<a href=\"http://a.com/?x=1&amp;y=2\">t</a>",
                     "<a href=\"http://a.com/?x=1&amp;y=2\" target=\"_blank\">t</a>"},
        SanitizeCase{"link_attributes_requoted",
                     "<a href='https://a.com/\"onmouseover=alert(1)' onclick=x>t</a>",
                     "<a href=\"https://a.com/&quot;onmouseover=alert(1)\" target=\"_blank\">t</a>"},
        SanitizeCase{"link_unquoted", "<a href=http://a.com/x>t</a>",
                     "<a href=\"http://a.com/x\" target=\"_blank\">t</a>"},
        SanitizeCase{"link_javascript", "<a href=\"javascript:alert(1)\">t</a>", "<a>t</a>"},
        SanitizeCase{"link_hidden_javascript", "<a href=\"&#106;avascript&#58;alert(1)\">t</a>", "<a>t</a>"},
        SanitizeCase{"link_tab_in_scheme", "<a href=\"java&#9;script:alert(1)\">t</a>", "<a>t</a>"},
        SanitizeCase{"link_unclosed", "<a href=http://a.com>t",
                     "<a href=\"http://a.com\" target=\"_blank\">t</a>"},
        SanitizeCase{"img_http", "<img src=\"http://i.com/a.jpg\" onerror=\"alert(1)\">",
                     "<img src=\"http://i.com/a.jpg\">"},
        SanitizeCase{"img_onerror_only", "<img src=x onerror=alert(1)>", ""},
        SanitizeCase{"img_data_uri", "<img src=\"data:image/png;base64,AAAA\">", ""},
        SanitizeCase{"img_slash_separator", "<img/src=\"http://i.com/a.jpg\"/onerror=alert(1)>",
                     "<img src=\"http://i.com/a.jpg\">"},
        SanitizeCase{"quote_with_greater", "<a title=\"x>y\" href=http://a.com>t</a>",
                     "<a>y\" href=http://a.com&gt;t</a>"},
        SanitizeCase{"nul_and_controls_dropped",
                     std::string("a\0b\x01"
                                 "c\td\ne",
                                 9),
                     "abc\td\ne"},
        SanitizeCase{"invalid_utf8_replaced",
                     "a\xFF"
                     "b\xE4\xB8",
                     "a\xEF\xBF\xBD"
                     "b\xEF\xBF\xBD"},
        // U+202E and friends would show the rest of a title reversed.
        SanitizeCase{"bidi_override_dropped", "abc\u202Egnp.exe\u202C", "abcgnp.exe"},
        SanitizeCase{"bidi_embeddings_dropped", "\u202Aa\u202Bb\u202Dc\u202Cd", "abcd"},
        SanitizeCase{"bidi_isolates_dropped", "\u2066x\u2067y\u2068z\u2069", "xyz"},
        SanitizeCase{"bidi_references_dropped", "a&#x202E;b&#8238;c&#X2066;d&#x0202e;e", "abcde"},
        SanitizeCase{"bidi_in_kept_tag", "<em>\u202E股票</em>", "<em>股票</em>"},
        SanitizeCase{"bidi_neighbours_kept", "a\u2029b\u2030c\u2065d\u206Ae&#x2030;&#8206;",
                     "a\u2029b\u2030c\u2065d\u206Ae&#x2030;&#8206;"},
        SanitizeCase{"empty", "", ""}),
    CaseName);

// SanitizeInline keeps the text of a link but drops the a tag itself and any img, while other
// inline tags stay.
TEST(SanitizeInlineTest, DropsLinksAndImagesKeepsText) {
  EXPECT_EQ(SanitizeInline("<a href=http://a.com>t</a><img src=http://a.com/i.png><em>k</em>"),
            "t<em>k</em>");
}

// Sanitizing the output a second time must change nothing, so text that has already been sanitized
// can safely pass through again.
TEST(SanitizeHtmlTest, OutputIsStable) {
  for (const std::string input : {"<b><em>x", "a<script>x</script><a href=http://a.com>y</a> & < >",
                                  "<img src=http://i.com/x.png>&nbsp;&amp;"}) {
    const std::string once = SanitizeHtml(input);
    EXPECT_EQ(SanitizeHtml(once), once) << input;
  }
}

// 10,000 nested b tags come out as 64 openings, "x" and 64 closings: 64 × 3 + 1 + 64 × 4 = 449
// bytes. Openings beyond 64 are dropped.
TEST(SanitizeHtmlTest, DeepNestingIsBounded) {
  std::string input;
  for (int i = 0; i < 10000; ++i)
    input += "<b>";
  const std::string out = SanitizeHtml(input + "x");
  EXPECT_EQ(out.size(), 64u * 3 + 1 + 64u * 4);
}

// Hostile shapes of 10 MB each; every one must finish (linear work) and leave
// no raw tag behind.
TEST(SanitizeHtmlTest, LargeHostileInputsFinish) {
  // 10 MiB per input.
  const std::size_t size = 10 * 1024 * 1024;
  // Each lambda is called at once and repeats its pattern until the string reaches `size`.
  const std::vector<std::string> inputs{
      std::string(size, '<'),
      std::string(size, '>'),
      [&] {
        std::string s;
        while (s.size() < size)
          s += "<a<b";
        return s;
      }(),
      [&] {
        std::string s;
        while (s.size() < size)
          s += "<script>";
        return s;
      }(),
      [&] {
        std::string s;
        while (s.size() < size)
          s += "<b></i>";
        return s;
      }(),
      [&] {
        std::string s;
        while (s.size() < size)
          s += "\xFF\xE4\0<&";
        return s;
      }(),
      std::string(size, '\0'),
  };
  // Only the absence of "<script" and NUL is checked; the rest of the output is not compared.
  for (const std::string& input : inputs) {
    const std::string out = SanitizeHtml(input);
    EXPECT_EQ(out.find("<script"), std::string::npos);
    EXPECT_EQ(out.find('\0'), std::string::npos);
  }
}

} // namespace
} // namespace lanshan::text

/*
 * Checks the HTML escaping helpers. EscapeText escapes markup characters and leaves quotes alone;
 * EscapeAttribute also escapes both quotes and drops control characters. DecodeAttributeReferences
 * expands character references in attribute values. SafeHttpUrl passes only an absolute http or
 * https URL with a host and otherwise returns a fallback, "#" by default.
 */
#include "core/text/html_escape.h"

#include "support/table_cases.h"

#include <gtest/gtest.h>

namespace lanshan::text {
namespace {

// EscapeText keeps the newline and drops only the NUL, while EscapeAttribute drops NUL, newline
// and tab. In both, an invalid byte becomes U+FFFD.
TEST(EscapeTest, TextAndAttributeEscaping) {
  EXPECT_EQ(EscapeText("a<b>&c\"'"), "a&lt;b&gt;&amp;c\"'");
  EXPECT_EQ(EscapeAttribute("a<b>&c\"'"), "a&lt;b&gt;&amp;c&quot;&#39;");
  EXPECT_EQ(EscapeAttribute(std::string("x\0y\n\tz", 7)), "xyz");
  EXPECT_EQ(EscapeText(std::string("x\0y\nz", 5)), "xy\nz");
  EXPECT_EQ(EscapeAttribute("中\xFF"), "中\xEF\xBF\xBD");
}

// Numeric and named references such as &Tab; and &colon; are decoded, so a scheme spelled through
// references shows as plain text. Unknown names stay as written, and &#0; or an out-of-range
// number becomes U+FFFD.
TEST(DecodeAttributeReferencesTest, RevealsHiddenSchemes) {
  EXPECT_EQ(DecodeAttributeReferences("&#106;avascript&#x3A;"), "javascript:");
  EXPECT_EQ(DecodeAttributeReferences("java&Tab;script&colon;x"), "java\tscript:x");
  EXPECT_EQ(DecodeAttributeReferences("a&amp;b&unknown;"), "a&b&unknown;");
  EXPECT_EQ(DecodeAttributeReferences("&#0;&#99999999999;"), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

struct UrlCase {
  const char* name;
  std::string url;
  std::string expected;
};

class SafeHttpUrlTest : public ::testing::TestWithParam<UrlCase> {};

// The output is the input URL with surrounding blanks trimmed, or the fallback.
TEST_P(SafeHttpUrlTest, OnlyHttpAndHttpsPass) {
  EXPECT_EQ(SafeHttpUrl(GetParam().url), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SafeHttpUrlTest,
    ::testing::Values(UrlCase{"Http", "http://news.example.com/a?b=1&c=2",
                              "http://news.example.com/a?b=1&c=2"},
                      UrlCase{"HttpsInCapitals", "HTTPS://Example.com/", "HTTPS://Example.com/"},
                      UrlCase{"SurroundingBlanks", "  http://example.com/x  ", "http://example.com/x"},
                      UrlCase{"ChineseHost", "http://例子.中国/新闻", "http://例子.中国/新闻"},
                      UrlCase{"Javascript", "javascript:alert(1)", "#"},
                      UrlCase{"JavascriptAfterBlank", " JavaScript:alert(1)", "#"},
                      UrlCase{"JavascriptWithTab", "java\tscript:alert(1)", "#"},
                      UrlCase{"LineBreak", "http://a\nb", "#"},
                      UrlCase{"Data", "data:text/html,<script>", "#"}, UrlCase{"Vbscript", "vbscript:x", "#"},
                      UrlCase{"File", "file:///etc/passwd", "#"},
                      UrlCase{"SchemeRelative", "//evil.com/", "#"}, UrlCase{"Relative", "/relative", "#"},
                      UrlCase{"SchemeOnly", "http:", "#"}, UrlCase{"NoHost", "http://", "#"},
                      UrlCase{"Empty", "", "#"}, UrlCase{"OtherScheme", "CLASS:abc", "#"}),
    test_support::CaseName);

// A second argument replaces "#" as the value returned on rejection.
TEST(SafeHttpUrlTest, FallbackIsTheCallersChoice) {
  EXPECT_EQ(SafeHttpUrl("javascript:x", ""), "");
}

} // namespace
} // namespace lanshan::text

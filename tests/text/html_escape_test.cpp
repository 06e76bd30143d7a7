#include "core/text/html_escape.h"

#include <gtest/gtest.h>

namespace lanshan::text {
namespace {

TEST(EscapeTest, TextAndAttributeEscaping) {
  EXPECT_EQ(EscapeText("a<b>&c\"'"), "a&lt;b&gt;&amp;c\"'");
  EXPECT_EQ(EscapeAttribute("a<b>&c\"'"), "a&lt;b&gt;&amp;c&quot;&#39;");
  EXPECT_EQ(EscapeAttribute(std::string("x\0y\n\tz", 7)), "xyz");
  EXPECT_EQ(EscapeText(std::string("x\0y\nz", 5)), "xy\nz");
  EXPECT_EQ(EscapeAttribute("中\xFF"), "中\xEF\xBF\xBD");
}

TEST(DecodeAttributeReferencesTest, RevealsHiddenSchemes) {
  EXPECT_EQ(DecodeAttributeReferences("&#106;avascript&#x3A;"), "javascript:");
  EXPECT_EQ(DecodeAttributeReferences("java&Tab;script&colon;x"), "java\tscript:x");
  EXPECT_EQ(DecodeAttributeReferences("a&amp;b&unknown;"), "a&b&unknown;");
  EXPECT_EQ(DecodeAttributeReferences("&#0;&#99999999999;"), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

struct UrlCase {
  std::string url;
  std::string expected;
};

class SafeHttpUrlTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(SafeHttpUrlTest, OnlyHttpAndHttpsPass) {
  EXPECT_EQ(SafeHttpUrl(GetParam().url), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SafeHttpUrlTest,
    ::testing::Values(UrlCase{"http://news.example.com/a?b=1&c=2", "http://news.example.com/a?b=1&c=2"},
                      UrlCase{"HTTPS://Example.com/", "HTTPS://Example.com/"},
                      UrlCase{"  http://example.com/x  ", "http://example.com/x"},
                      UrlCase{"http://例子.中国/新闻", "http://例子.中国/新闻"},
                      UrlCase{"javascript:alert(1)", "#"}, UrlCase{" JavaScript:alert(1)", "#"},
                      UrlCase{"java\tscript:alert(1)", "#"}, UrlCase{"http://a\nb", "#"},
                      UrlCase{"data:text/html,<script>", "#"}, UrlCase{"vbscript:x", "#"},
                      UrlCase{"file:///etc/passwd", "#"}, UrlCase{"//evil.com/", "#"},
                      UrlCase{"/relative", "#"}, UrlCase{"http:", "#"}, UrlCase{"http://", "#"},
                      UrlCase{"", "#"}, UrlCase{"CLASS:abc", "#"}));

TEST(SafeHttpUrlTest, FallbackIsTheCallersChoice) {
  EXPECT_EQ(SafeHttpUrl("javascript:x", ""), "");
}

} // namespace
} // namespace lanshan::text

/*
 * Checks, case by case, the text helpers that turn a fetched page into absolute links and titles.
 * They trim the page to its body, drop select and script blocks, read an anchor's href, title
 * attribute and visible text, list frame sources and read a script redirect. ExtractAnchors puts
 * these together. Parameterised suites name each row through CaseName, and the plain tests at the
 * end cover the caps on frame tags and anchors, refused schemes, and huge or malformed input.
 */
#include "core/collect/page_scan.h"
#include "support/table_cases.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lanshan::collect {
namespace {

using test_support::CaseName;

using test_support::Repeat;

struct TextCase {
  const char* name;
  std::string input;
  std::string expected;
};

// The cut starts at the body tag, in any case, unless a div or table tag comes earlier; then
// nothing is cut, and a page without a body tag is returned whole.
class CutToBodyTest : public ::testing::TestWithParam<TextCase> {};
TEST_P(CutToBodyTest, CutsOffTheHead) {
  EXPECT_EQ(CutToBody(GetParam().input), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, CutToBodyTest,
    ::testing::Values(TextCase{"Body", "<head>h</head><BODY>b", "<BODY>b"},
                      TextCase{"EarlierDivWins", "<div>d</div><body>b", "<div>d</div><body>b"},
                      TextCase{"EarlierTableWins", "<div>x<table>t<body>b", "<div>x<table>t<body>b"},
                      TextCase{"TableBeforeDiv", "<table><div><body>", "<table><div><body>"},
                      TextCase{"DivWithoutBodyIgnored", "<head></head><div>d", "<head></head><div>d"},
                      TextCase{"LaterDivIgnored", "h<body>b<div>", "<body>b<div>"},
                      TextCase{"Empty", "", ""}),
    CaseName);

// An unclosed block stays. Removal repeats, so "JoinedScript" first loses its inner block, which
// joins the outer pieces into a new script block that goes too. A select takes any script opener
// inside it, leaving a closer with no opener.
class RemoveSelectScriptTest : public ::testing::TestWithParam<TextCase> {};
TEST_P(RemoveSelectScriptTest, DropsSelectsThenScripts) {
  EXPECT_EQ(RemoveSelectScript(GetParam().input), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoveSelectScriptTest,
    ::testing::Values(TextCase{"Both", "a<select><option>1</select>b<SCRIPT>x()</script>c", "abc"},
                      TextCase{"UnclosedStays", "a<script>x", "a<script>x"},
                      TextCase{"JoinedScript", "<scr<script>1</script>ipt>2</script>z", "z"},
                      TextCase{"ScriptInsideSelectGoesWithIt", "<select><script></select></script>z",
                               "</script>z"}),
    CaseName);

struct RedirectCase {
  const char* name;
  std::string base;
  std::string text;
  std::string expected;
};

// The target is read between the quotes after location=, with spaces dropped, and resolved against
// the base unless it is already absolute. Without a matching quote the result is empty.
class ScriptRedirectTargetTest : public ::testing::TestWithParam<RedirectCase> {};
TEST_P(ScriptRedirectTargetTest, ReadsTheTarget) {
  EXPECT_EQ(ScriptRedirectTarget(GetParam().base, GetParam().text), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptRedirectTargetTest,
    ::testing::Values(
        RedirectCase{"Relative", "http://e.com/a/", "<script>window.location = \"b/c.html\";</script>",
                     "http://e.com/a/b/c.html"},
        RedirectCase{"Absolute", "http://e.com/a/", "location='http://x.cn/1.htm'", "http://x.cn/1.htm"},
        RedirectCase{"AbsoluteHttps", "http://e.com/a/", "location=\"HTTPS://x.cn/\"", "HTTPS://x.cn/"},
        RedirectCase{"SpacesInsideTargetGo", "http://e.com/", "location=\"/a b.html\"",
                     "http://e.com/ab.html"},
        RedirectCase{"NoClosingQuote", "http://e.com/", "location=\"x.html", ""},
        RedirectCase{"NoQuote", "http://e.com/", "location=url;", ""},
        RedirectCase{"AnyCase", "http://e.com/", "LOCATION=\"x.html\"", "http://e.com/x.html"}),
    CaseName);

// Tags, plain spaces, &nbsp; and full-width spaces all go.
class AnchorTextTest : public ::testing::TestWithParam<TextCase> {};
TEST_P(AnchorTextTest, KeepsTheVisibleText) {
  EXPECT_EQ(AnchorText(GetParam().input), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Cases, AnchorTextTest,
                         ::testing::Values(TextCase{"Spaces", "<a href=x> 央行 降准&nbsp;　了</a>",
                                                    "央行降准了"},
                                           TextCase{"NestedTags", "<a><b>A</b> <i>B</i>", "AB"}),
                         CaseName);

// A quoted value is read up to the closing quote. An unquoted one is read only up to a following
// space, so a value at the end of the tag gives nothing.
class TitleAttributeTest : public ::testing::TestWithParam<TextCase> {};
TEST_P(TitleAttributeTest, ReadsTheFirstTitle) {
  EXPECT_EQ(TitleAttribute(GetParam().input), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, TitleAttributeTest,
    ::testing::Values(TextCase{"DoubleQuoted", "<a href=x title=\"央行 宣布\">", "央行 宣布"},
                      TextCase{"SingleQuoted", "<a TITLE='t 1'>", "t 1"},
                      TextCase{"Unquoted", "<a title=abc href=x>", "abc"},
                      TextCase{"UnquotedToTheEndHasNoSpace", "<a title=abc>", ""},
                      TextCase{"NoTitle", "<a href=x>", ""},
                      TextCase{"NoClosingQuote", "<a title=\"abc>", ""},
                      // The quote test looks at the whole rest: a later quoted title
                      // makes the first one read as quoted.
                      TextCase{"LaterQuotedTitle", "<a title=abc title=\"x\">", "bc title="},
                      TextCase{"WideCharacterAfterTheMarkGoesWhole", "<a title=中 title=\"x\">", " title="}),
    CaseName);

struct LinkCase {
  const char* name;
  std::string fragment;
  std::string pageUrl;
  std::string expected;
};

// The href is resolved against the page address: a relative path against its directory and a root
// path against its host. Non-web schemes and '#' give nothing, while a colon after a slash or '?'
// is part of a path.
class AnchorLinkTest : public ::testing::TestWithParam<LinkCase> {};
TEST_P(AnchorLinkTest, ResolvesTheHref) {
  EXPECT_EQ(AnchorLink(GetParam().fragment, GetParam().pageUrl), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, AnchorLinkTest,
    ::testing::Values(
        LinkCase{"Relative", "<a href=\"a/1.html\">t", "http://e.com/n/i.html", "http://e.com/n/a/1.html"},
        LinkCase{"Absolute", "<a href='http://x.cn/p' target=_blank>t", "http://e.com/", "http://x.cn/p"},
        LinkCase{"AbsoluteHttps", "<a href=https://x.cn/p>t", "http://e.com/", "https://x.cn/p"},
        LinkCase{"RootRelative", "<a class=c href=/p/2.htm>t", "http://e.com/n/", "http://e.com/p/2.htm"},
        LinkCase{"Javascript", "<a href=\"JavaScript:void(0)\">t", "http://e.com/", ""},
        LinkCase{"Mailto", "<a href=mailto:a@b.cn>t", "http://e.com/", ""},
        LinkCase{"Hash", "<a href=\"#\">t", "http://e.com/", ""},
        LinkCase{"DataAddress", "<a href=\"data:text/html,x\">t", "http://e.com/", ""},
        LinkCase{"FileAddress", "<a href=\"FILE:///etc/passwd\">t", "http://e.com/", ""},
        LinkCase{"FtpAddress", "<a href=ftp://x.cn/a.html>t", "http://e.com/", ""},
        LinkCase{"ColonAfterASlashIsAPath", "<a href=\"a/b:c.html\">t", "http://e.com/",
                 "http://e.com/a/b:c.html"},
        LinkCase{"ColonAfterAQueryIsAPath", "<a href=\"list.php?t=a:b\">t", "http://e.com/",
                 "http://e.com/list.php?t=a:b"},
        LinkCase{"NoHrefStartsAtTheFifthUnit", "<a name=x>t", "http://e.com/", ""},
        LinkCase{"NoSpaceAfterValue", "<a href=x", "http://e.com/", ""}),
    CaseName);

struct FrameCase {
  const char* name;
  std::string text;
  std::string tag;
  std::vector<std::string> expected;
};

// Each source of the given tag is resolved against the base, and escaped quotes are accepted. A
// tag without its closing '>' gives nothing, and the frame tag does not match iframe.
class FrameSourcesTest : public ::testing::TestWithParam<FrameCase> {};
TEST_P(FrameSourcesTest, ListsSourcesInPageOrder) {
  EXPECT_EQ(FrameSources("http://e.com/a/", GetParam().text, GetParam().tag), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, FrameSourcesTest,
    ::testing::Values(
        FrameCase{"Frames",
                  "<frameset><frame src=\"top.html\"><FRAME name=m src='/m.htm'><frame "
                  "src=http://x.cn/></frameset>",
                  std::string(kFrameTag),
                  {"http://e.com/a/top.html", "http://e.com/m.htm", "http://x.cn/"}},
        FrameCase{"Iframes",
                  "<iframe src=\"../i.html\" width=1></iframe>",
                  std::string(kIframeTag),
                  {"http://e.com/i.html"}},
        FrameCase{"FrameTagDoesNotMatchIframe", "<iframe src=x.html>", std::string(kFrameTag), {}},
        FrameCase{
            "Backslashes", "<iframe src=\\\"x.html\\\">", std::string(kIframeTag), {"http://e.com/a/x.html"}},
        FrameCase{
            "HttpsKept", "<iframe src=\"https://x.cn/v\">", std::string(kIframeTag), {"https://x.cn/v"}},
        FrameCase{"UnclosedTag", "<iframe src=x.html", std::string(kIframeTag), {}},
        // A tag without src gives what follows its fifth unit, as it always has.
        FrameCase{"NoSrc", "<iframe name=x>", std::string(kIframeTag), {"http://e.com/a/ame"}}),
    CaseName);

// Only the relative source survives; about, file and data sources are dropped.
TEST(FrameSourcesTest, OtherSchemesAreLeftOut) {
  const std::string page =
      "<iframe src=\"about:blank\"><iframe src=file:///etc/passwd><iframe src=\"data:text/html,x\">"
      "<iframe src=\"in.html\">";
  EXPECT_EQ(FrameSources("http://e.com/", page, kIframeTag),
            (std::vector<std::string>{"http://e.com/in.html"}));
}

// A Windows drive path counts as another scheme too.
TEST(AnchorLinkTest, OtherSchemesGiveNoLink) {
  for (const char* href : {"file:///etc/passwd", "data:text/html;base64,PGI+", "ftp://e.com/a.htm",
                           "C:\\Users\\a.htm", "about:blank", "mailto:a@e.com", "JavaScript:void(0)"})
    EXPECT_EQ(AnchorLink(std::string("<a href=\"") + href + "\">", "http://e.com/a/"), "") << href;
  EXPECT_EQ(AnchorLink("<a href=\"b.htm\">", "http://e.com/a/"), "http://e.com/a/b.htm");
}

// Twenty-five tags, of which only the first twenty are returned.
TEST(FrameSourcesTest, AtMostTwentyTags) {
  const std::string page = Repeat("<iframe src=\"f.html\">", 25);
  EXPECT_EQ(FrameSources("http://e.com/", page, kIframeTag).size(), 20u);
}

// Script and select blocks are removed first, so the anchors inside them never count. An
// image-only anchor uses its image's title and is dropped without one. The short "短" title stays,
// since ExtractAnchors applies no weight rule. Relative links resolve against /list/.
TEST(ExtractAnchorsTest, TitlesAndLinks) {
  const std::string page =
      "<script>var a='<a href=x.html>脚本</a>';</script>"
      "<a href=\"/n/1.html\" title=\"央行宣布下调存款准备金率0.5个百分点\">央行宣布下调存款准...</a>"
      "<a href=\"/n/2.html\" title=\"一个很长很长很长的标题属性\">国内新闻</a>"
      "<a href='3.html'><img src=x.gif></a>"
      "<a href='4.html'><img src=x.gif title=\"图片标题\"></a>"
      "<a href=javascript:go()>脚本链接</a>"
      "<a href=\"/5.html\">短</a>"
      "<select><option><a href=6.html>选项</a></select>"
      "<a href=http://x.cn>外</a>";
  const std::vector<Anchor> expected = {
      {"http://e.com/n/1.html", "央行宣布下调存款准备金率0.5个百分点"},
      {"http://e.com/n/2.html", "国内新闻"},
      {"http://e.com/list/4.html", "图片标题"},
      {"http://e.com/5.html", "短"},
      {"http://x.cn", "外"},
  };
  EXPECT_EQ(ExtractAnchors(page, "http://e.com/list/index.html"), expected);
}

// Text of at least ten units, a wide character being two, is replaced by a longer title attribute.
// Shorter or equal text stays, and empty text takes the attribute.
TEST(ExtractAnchorsTest, TitleChoiceByWidth) {
  struct Case {
    std::string text;
    std::string attribute;
    std::string expected;
  };
  const Case cases[] = {
      {"四个汉字", "很长很长的完整标题文字", "四个汉字"},                 // 8 units: the label stays
      {"五个汉字了", "很长很长的完整标题文字", "很长很长的完整标题文字"}, // 10 units, shorter than the title
      {"一样长的标题", "一样长的题目", "一样长的标题"},                   // equal: the text stays
      {"", "只有属性", "只有属性"},
  };
  for (const Case& c : cases) {
    const std::string page = "<a href=\"/a/b.html\" title=\"" + c.attribute + "\">" + c.text + "</a>";
    const std::vector<Anchor> anchors = ExtractAnchors(page, "http://e.com/");
    ASSERT_EQ(anchors.size(), 1u) << c.text;
    EXPECT_EQ(anchors[0].title, c.expected);
  }
}

// Of 5000 anchors only the first 2000 are looked at.
TEST(ExtractAnchorsTest, AtMost2000AnchorsLookedAt) {
  const std::string page = Repeat("<a href=\"/p/x.html\">t</a>", 5000);
  EXPECT_EQ(ExtractAnchors(page, "http://e.com/").size(), 2000u);
}

// Pages made only of openers, unclosed anchors or long runs of tags end with empty or capped
// results and return unchanged text. The explicit length 25 keeps the embedded NUL, which stays in
// the resolved link along with the invalid bytes.
TEST(PageScanBadInputTest, HugeAndBrokenPages) {
  const std::string lessThans(10'000'000, '<');
  EXPECT_TRUE(ExtractAnchors(lessThans, "http://e.com/").empty());
  EXPECT_TRUE(FrameSources("http://e.com/", lessThans, kIframeTag).empty());
  EXPECT_EQ(CutToBody(lessThans), lessThans);
  EXPECT_EQ(RemoveSelectScript(lessThans), lessThans);
  EXPECT_TRUE(ExtractAnchors(Repeat("<a", 2'000'000), "http://e.com/").empty());
  EXPECT_EQ(FrameSources("http://e.com/", Repeat("<iframe <iframe ", 500'000) + ">", kIframeTag).size(), 1u);
  const std::string nested = Repeat("<frame src=f.html>", 200'000);
  EXPECT_EQ(FrameSources("http://e.com/", nested, kFrameTag).size(), 20u);
  const std::string broken = std::string("<a href=\"/\xFF\0.html\">\xE4\xB8</a>", 25);
  const std::vector<Anchor> anchors = ExtractAnchors(broken, "http://e.com/");
  ASSERT_EQ(anchors.size(), 1u);
  EXPECT_EQ(anchors[0].link, std::string("http://e.com/\xFF\0.html", 20));
}

// Found by fuzzing: a page without an address and a link of one invalid
// byte, whose width (not its byte count) passes the link rule.
TEST(PageScanBadInputTest, FuzzedPageWithoutAddress) {
  const std::string page = "htt.html\"><frame src=a.htm><28lect><a href=\xfe>y</a></select>"
                           "<script>location=\"x.html\"</script></a>2013-1-2";
  // With an empty page address the one anchor still resolves, keeping its raw byte. The broken
  // select opener does not remove it, and the frame, redirect and trailing date add no anchors.
  const std::vector<Anchor> expected = {{"http:///\xfe", "y"}};
  EXPECT_EQ(ExtractAnchors(page, ""), expected);
}

} // namespace
} // namespace lanshan::collect

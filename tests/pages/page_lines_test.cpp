/*
 * Tests the writers that append HTML lines to a PageLines: the fixed head and closing, the top
 * strip frame, the strip addresses read from news.ini, and the count line placed by browser width.
 * Each test starts from an empty PageLines, calls one writer and compares the exact lines, so any
 * change of spacing or order shows up. The strip tests also pin which address TopStrip picks for a
 * given second of the minute and given settings.
 */
#include "core/pages/page_lines.h"

#include "support/table_cases.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace lanshan::pages {
namespace {

// Compares all twelve lines byte for byte, trailing blanks included.
TEST(PageHeadTest, WritesTheTwelveHeadLines) {
  PageLines lines;
  PageHead(lines);
  const PageLines expected{
      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
      "\"http://www.w3.org/TR/html4/loose.dtd\">",
      "<HTML  xmlns=\"http://www.w3.org/1999/xhtml\" ><HEAD><TITLE>岚杉新闻定制系统</TITLE> ",
      "<META content=\"text/html;charset=gbk\";   http-equiv=Content-Type>",
      "<META name=publishid content=114699.0.2> ",
      "<META name=keywords",
      "content=>",
      "<style type=\"text/css\"> em {font-style:normal;color:#FF0000}</style>",
      " <LINK rel=stylesheet ",
      "type=text/css href=\"base.css\"><LINK rel=stylesheet",
      "type=text/css href=\"frame.css\">                 ",
      "<META name=GENERATOR content=\"MSHTML 8.00.6001.23507\"></HEAD>",
      "<BODY>",
  };
  EXPECT_EQ(lines, expected);
}

TEST(PageHeadTest, OtherMetaLineReplacesLineThree) {
  PageLines lines;
  // The second argument replaces only the charset META line, and the count stays at twelve.
  PageHead(lines, "<META x>");
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[2], "<META x>");
}

// kStart and Frame rebuild the two lines TopStrip writes, with the address as the iframe src.
const std::string kStart = "<center><div class=\"nav2\" ><span style=\"   font-size:12px;\"> </span> ";
std::string Frame(const std::string& address) {
  return "<iframe src=\"" + address +
         "\" style=\"margin-top:0px;\" width=\"980\" height=\"20\" scrolling=\"no\" "
         "frameborder=\"0\"></iframe></div> "
         "</center>";
}

struct StripCase {
  bool showstock;
  bool bprox;
  int second;
  std::string address; // empty: no strip
};

class TopStripTest : public ::testing::TestWithParam<StripCase> {};

TEST_P(TopStripTest, PicksTheStripBySecondAndSettings) {
  settings::Settings s;
  s.showstock = GetParam().showstock;
  s.bprox = GetParam().bprox;
  PageLines lines;
  // The ticker is "t.htm" and the announcement "a.htm", so the expected address shows which one
  // was picked.
  TopStrip(lines, s, GetParam().second, TopStripAddresses{"a.htm", "t.htm"});
  if (GetParam().address.empty()) {
    EXPECT_TRUE(lines.empty());
  } else {
    EXPECT_EQ(lines, (PageLines{kStart, Frame(GetParam().address)}));
  }
}

// With showstock and no bprox, seconds 1 and 59 give the ticker and seconds 0 and 57 give the
// announcement. Without showstock, second 3 gives the announcement and seconds 4 and 58 give no
// strip. With bprox set, no listed case gives a strip.
INSTANTIATE_TEST_SUITE_P(
    Cases, TopStripTest,
    ::testing::Values(StripCase{true, false, 1, "t.htm"}, StripCase{true, false, 59, "t.htm"},
                      StripCase{true, false, 0, "a.htm"}, StripCase{true, false, 57, "a.htm"},
                      StripCase{false, false, 3, "a.htm"}, StripCase{false, false, 4, ""},
                      StripCase{false, false, 58, ""}, StripCase{true, true, 0, ""},
                      StripCase{true, true, 1, ""}, StripCase{false, true, 3, ""}),
    [](const ::testing::TestParamInfo<StripCase>& test) {
      // Names are built from the flags and the second, e.g. ShowstockSecond1 or Second3; each case
      // in the list yields a distinct name.
      const StripCase& c = test.param;
      return std::string(c.showstock ? "Showstock" : "") + (c.bprox ? "Bprox" : "") + "Second" +
             std::to_string(c.second);
    });

TEST(TopStripTest, AddressIsEscaped) {
  settings::Settings s;
  PageLines lines;
  // Default settings at second 0 give the announcement strip. Each quote comes out as &quot;, so
  // the address stays inside the src value.
  TopStrip(lines, s, 0, TopStripAddresses{"x\"onload=\"y", "t"});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], Frame("x&quot;onload=&quot;y"));
}

// ---- Strip addresses read from news.ini ----

struct HostsCase {
  const char* name;
  std::string value; // written for both keys
  bool kept;         // false: the defaults stay
};

class StripAddressesTest : public ::testing::TestWithParam<HostsCase> {
protected:
  void SetUp() override {
    std::random_device device;
    // A random number in the name keeps runs from sharing one file in the temporary folder.
    ini_ = std::filesystem::temp_directory_path() / ("lanshan-hosts-" + std::to_string(device()) + ".ini");
  }
  void TearDown() override {
    std::error_code ignored;
    // The error-code form does not throw when the file is already gone.
    std::filesystem::remove(ini_, ignored);
  }
  std::filesystem::path ini_;
};

TEST_P(StripAddressesTest, TakesOnlyWebAddressesAndImageFolderFiles) {
  {
    std::ofstream out(ini_, std::ios::binary);
    // Uses CRLF line ends, and both keys get the same value so one case checks both fields.
    out << "[hosts]\r\nannouncement=" << GetParam().value << "\r\nticker=" << GetParam().value << "\r\n";
  }
  const TopStripAddresses read = LoadTopStripAddresses(ini_.string());
  const TopStripAddresses defaults;
  // A rejected value leaves that field at its default rather than emptying it.
  EXPECT_EQ(read.announcement, GetParam().kept ? GetParam().value : defaults.announcement);
  EXPECT_EQ(read.ticker, GetParam().kept ? GetParam().value : defaults.ticker);
}

// Kept: http or https addresses in any letter case, and plain relative file names, also in
// subfolders. Rejected: other schemes, absolute and scheme-relative paths, any parent-folder step,
// backslashes, a scheme with no host, and a quote in the name.
INSTANTIATE_TEST_SUITE_P(
    Cases, StripAddressesTest,
    ::testing::Values(HostsCase{"Http", "http://www.example.com/lanshannews.htm", true},
                      HostsCase{"Https", "https://example.com/t?a=1&b=2", true},
                      HostsCase{"UpperCaseScheme", "HTTPS://example.com/", true},
                      HostsCase{"ImageFile", "notice.htm", true},
                      HostsCase{"ImageSubfolderFile", "strips/ticker_2.htm", true},
                      HostsCase{"Script", "javascript:alert(1)", false},
                      HostsCase{"ScriptUpperCase", "JavaScript:alert(document.cookie)", false},
                      HostsCase{"DataPage", "data:text/html,<script>alert(1)</script>", false},
                      HostsCase{"LocalFile", "file:///etc/passwd", false},
                      HostsCase{"AbsolutePath", "/etc/passwd", false},
                      HostsCase{"ParentFolder", "../news.mdb", false},
                      HostsCase{"ParentInside", "strips/../../x.htm", false},
                      HostsCase{"SchemeRelative", "//evil.example/x.htm", false},
                      HostsCase{"Backslash", "..\\x.htm", false}, HostsCase{"NoHost", "http://", false},
                      HostsCase{"QuoteInName", "a\"onload=\"x.htm", false},
                      HostsCase{"Blob", "blob:http://example.com/1", false}),
    test_support::CaseName);

TEST(StripAddresses, MissingFileKeepsTheDefaults) {
  // The file name is fixed and assumed absent; a missing file must leave both defaults as they
  // are.
  const TopStripAddresses read =
      LoadTopStripAddresses((std::filesystem::temp_directory_path() / "lanshan-no-such-news.ini").string());
  EXPECT_EQ(read.announcement, TopStripAddresses{}.announcement);
  EXPECT_EQ(read.ticker, TopStripAddresses{}.ticker);
}

TEST(CountHeaderTest, PlacesTheCountByBrowserWidth) {
  // At widths up to 1121, and at 0, the count sits at 270; at 1400 it moves to 410.
  EXPECT_EQ(CountLineLeft(800), 270);
  EXPECT_EQ(CountLineLeft(1120), 270);
  EXPECT_EQ(CountLineLeft(1121), 270);
  EXPECT_EQ(CountLineLeft(1400), 410);
  EXPECT_EQ(CountLineLeft(0), 270);
  PageLines lines;
  // The arguments are browser width 1400, box width 630, the label and the count; the count goes
  // inside em, followed by 条.
  CountHeader(lines, 1400, 630, "我的新闻当前信息数：", 1234);
  EXPECT_EQ(lines, (PageLines{"<div style=\"position:absolute;top:90;left:410px;width:630px;border:0px solid "
                              "black;FONT-SIZE:16px\" >我的新闻当前信息数：<em>1234</em> 条</div><DIV "
                              "class=col_main></DIV>"}));
}

TEST(PageClosingTest, WritesTheSevenLines) {
  PageLines lines;
  PageClosing(lines);
  EXPECT_EQ(lines,
            (PageLines{" <DIV class=clear></DIV>  ", "<DIV id=webpage_content7> ", "<DIV class=col_main> ",
                       "<DIV class=pl_lanmu3><SPAN><img src=\"x_title1.gif\" width=\"100%\" "
                       "height=\"7\"></SPAN> </DIV> ",
                       "<DIV class=col_main></DIV> ", "</DIV></DIV> ", "</DIV></BODY></HTML> "}));
}

TEST(TopStripTest, ShowsTheTickerOnlyOnceNewsIniNamesOne) {
  const struct {
    const char* name;
    const char* ticker;
    int second;
    const char* frame; // the strip's address, or "" for no strip
  } cases[] = {
      {"no ticker address", "", 4, ""},
      {"no ticker address, announcement second", "", 6, "lanshannews.htm"},
      {"ticker address", "http://quotes.example/strip", 4, "http://quotes.example/strip"},
  };
  settings::Settings settings;
  settings.showstock = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Default addresses with only the ticker replaced; the default announcement is
    // lanshannews.htm, as the second case expects.
    TopStripAddresses addresses;
    addresses.ticker = c.ticker;
    PageLines lines;
    // With showstock set, second 4 gives no strip while the ticker address is empty, and gives the
    // ticker frame once an address is named. Second 6 with an empty ticker gives the announcement.
    TopStrip(lines, settings, c.second, addresses);
    // Checking for empty first avoids calling back() on an empty vector.
    const std::string joined = lines.empty() ? std::string() : lines.back();
    // An empty C string marks the no-strip cases.
    if (*c.frame == '\0')
      EXPECT_TRUE(lines.empty());
    else
      EXPECT_NE(joined.find(std::string("<iframe src=\"") + c.frame + "\""), std::string::npos) << joined;
  }
}

} // namespace
} // namespace lanshan::pages

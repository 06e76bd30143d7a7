/*
 * Tests ItemLine, which appends two HTML lines for one item. The first opens the list entry and
 * the link with the escaped address. The second carries the tooltip, the shown title, the source
 * and a month-to-minute date. The variant picks the news layout, which cuts the source to three
 * characters, or the other-kinds layout, which shows the source whole and puts the date in a link
 * of its own. The title is shortened against the room the source leaves, measured on the text the
 * reader sees, and markup or script addresses in the fields do not reach the page as such.
 * ItemDate and PlainTitle, the helpers behind the date and the tooltip, are also checked on their
 * own.
 */
#include "core/pages/item_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

namespace lanshan::pages {
namespace {

// One row has markup and quotes in the title, an & in the address and a five-character source, so
// it exercises the escaping, the tooltip and the source cut together.
ItemRow SampleRow() {
  ItemRow row;
  row.id = 7;
  row.title = "<em>股票</em>大涨\"了\"";
  row.url = "http://a.com/x?a=1&b=2";
  row.source = "新浪财经网";
  row.dtime = "2024-06-15 09:30:00";
  return row;
}

// The address as it is written into attributes, with its & turned into &amp;.
const std::string kUrl = "http://a.com/x?a=1&amp;b=2";
// The tooltip is the plain title, with the <em> tags and double quotes dropped, followed by the
// escaped address.
const std::string kTooltip = "title=\"股票大涨了" + kUrl + "\"";
// The shown title keeps its <em> tags and its quotes as they are stored.
const std::string kShown = "<em>股票</em>大涨\"了\"";

struct LineCase {
  const char* name;
  ItemVariant variant;
  // A zt of 0 marks an unread row, which gets the new2.gif image before its link; userdefine puts
  // the source in a blue font.
  int zt;
  bool userdefine;
  std::string first;
  std::string second;
};

class ItemLineTest : public ::testing::TestWithParam<LineCase> {};

// Each call appends exactly two lines, so the size check also proves that nothing else was
// written.
TEST_P(ItemLineTest, WritesTheTwoLines) {
  ItemRow row = SampleRow();
  row.zt = GetParam().zt;
  row.userdefine = GetParam().userdefine;
  PageLines lines;
  ItemLine(lines, row, GetParam().variant);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], GetParam().first);
  EXPECT_EQ(lines[1], GetParam().second);
}

// Uses the case's name field as the test name, so each name must be unique and made only of
// letters, digits and underscores.
std::string CaseName(const ::testing::TestParamInfo<LineCase>& param) {
  return param.param.name;
}

// In the news layout the source is cut to 新浪财 and followed by the date inside the link. In the
// other layout the whole source closes the link and the date sits in a separate href="#" link.
// Read rows of other kinds begin with a space, and with userdefine set, that layout's closing </A>
// falls inside the blue font.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemLineTest,
    ::testing::Values(
        LineCase{"news_unread", ItemVariant::News, 0, false,
                 "<LI><img border=0 src=new2.gif><A href=\"" + kUrl + "\" ",
                 kTooltip + "  target=_blank>" + kShown +
                     "&nbsp;&nbsp; 新浪财&nbsp;&nbsp;06-15 09:30</A></LI> "},
        LineCase{"news_read", ItemVariant::News, 1, false, "<LI><A href=\"" + kUrl + "\" ",
                 kTooltip + "  target=_blank>" + kShown +
                     "&nbsp;&nbsp; 新浪财&nbsp;&nbsp;06-15 09:30</A></LI> "},
        LineCase{"news_userdefine", ItemVariant::News, 1, true, "<LI><A href=\"" + kUrl + "\" ",
                 kTooltip + "  target=_blank>" + kShown +
                     "&nbsp;&nbsp; <font color=blue>新浪财</font>&nbsp;&nbsp;06-15 09:30</A></LI> "},
        LineCase{"other_unread", ItemVariant::OtherKinds, 0, false,
                 "<LI><img border=0 src=new2.gif><A href=\"" + kUrl + "\" ",
                 kTooltip + " target=_blank>" + kShown +
                     "&nbsp;&nbsp;新浪财经网</A>&nbsp;<a href=\"#\">06-15 09:30</a></LI>"},
        LineCase{"other_read", ItemVariant::OtherKinds, 1, false, " <LI><A href=\"" + kUrl + "\" ",
                 kTooltip + " target=_blank>" + kShown +
                     "&nbsp;&nbsp;新浪财经网</A>&nbsp;<a href=\"#\">06-15 09:30</a></LI>"},
        LineCase{"other_userdefine", ItemVariant::OtherKinds, 1, true, " <LI><A href=\"" + kUrl + "\" ",
                 kTooltip + " target=_blank>" + kShown +
                     "&nbsp;&nbsp;<font color=blue>新浪财经网</A></font>&nbsp;<a href=\"#\">06-15 "
                     "09:30</a></LI>"}),
    CaseName);

// With the source cut to three characters, a title of 30 equal characters keeps 23 of them, one
// past the 22 that 25 minus 3 leaves for the title.
TEST(ItemLineTest, NewsTitleIsShortenedAgainstTheCutSource) {
  ItemRow row = SampleRow();
  row.title = std::string();
  for (int i = 0; i < 30; ++i)
    row.title += "股";
  PageLines lines;
  ItemLine(lines, row, ItemVariant::News);
  std::string kept;
  for (int i = 0; i < 23; ++i)
    kept += "股";
  EXPECT_NE(lines[1].find(">" + kept + "&nbsp;&nbsp; 新浪财&nbsp;"), std::string::npos) << lines[1];
}

// Against the whole five-character source, the same 30-character title keeps only 21 characters.
TEST(ItemLineTest, OtherKindsShortenAgainstTheWholeSource) {
  ItemRow row = SampleRow();
  row.title = std::string();
  for (int i = 0; i < 30; ++i)
    row.title += "股";
  PageLines lines;
  ItemLine(lines, row, ItemVariant::OtherKinds);
  std::string kept;
  for (int i = 0; i < 21; ++i)
    kept += "股"; // 25 - 5 = 20, cut after the 21st
  EXPECT_NE(lines[1].find(">" + kept + "&nbsp;&nbsp;新浪财经网</A>"), std::string::npos) << lines[1];
}

// A cut measured on the escaped text used to land inside "&amp;" and leave
// "A&am" on the page; the cut is measured on what the reader sees.
struct CutCase {
  // Each case gives the stored title and source, the expected shown title, and a piece of text
  // that must appear where the source is shown.
  const char* name;
  std::string title;
  std::string source;
  ItemVariant variant;
  std::string shown; // between "target=_blank>" and the first "&nbsp;&nbsp;"
  std::string shownSource;
};

class ItemLineCutTest : public ::testing::TestWithParam<CutCase> {};

// The shown title is the text between target=_blank> and the first &nbsp;&nbsp;, which in both
// layouts is where the source part begins.
TEST_P(ItemLineCutTest, CutsOnTheShownText) {
  ItemRow row = SampleRow();
  row.title = GetParam().title;
  row.source = GetParam().source;
  PageLines lines;
  ItemLine(lines, row, GetParam().variant);
  const std::string& line = lines[1];
  const std::size_t start = line.find("target=_blank>") + std::string("target=_blank>").size();
  EXPECT_EQ(line.substr(start, line.find("&nbsp;&nbsp;", start) - start), GetParam().shown) << line;
  EXPECT_NE(line.find(GetParam().shownSource), std::string::npos) << line;
}

// Repeats one multi-byte character count times, so the cases can state title lengths as counts of
// characters.
std::string Chars(const char* character, int count) {
  std::string out;
  for (int i = 0; i < count; ++i)
    out += character;
  return out;
}

// A raw & and a stored &amp; give the same shown text, a numeric reference counts as one shown
// character and is kept whole, and < is escaped after the cut. A news source cut keeps a reference
// whole rather than stopping inside it, and other kinds show the whole escaped source.
INSTANTIATE_TEST_SUITE_P(Cases, ItemLineCutTest,
                         ::testing::Values(
                             // Source 新浪财 (width 3): the title may reach width 22.
                             CutCase{"raw_ampersand", Chars("股", 21) + "A&BCDEF", "新浪财经网",
                                     ItemVariant::News, Chars("股", 21) + "A&amp;BC", " 新浪财&nbsp;"},
                             CutCase{"stored_reference", Chars("股", 21) + "A&amp;BCDEF", "新浪财经网",
                                     ItemVariant::News, Chars("股", 21) + "A&amp;BC", " 新浪财&nbsp;"},
                             CutCase{"numeric_reference", Chars("股", 22) + "&#x4E2D;xyz", "新浪财经网",
                                     ItemVariant::News, Chars("股", 22) + "&#x4E2D;", " 新浪财&nbsp;"},
                             CutCase{"less_than", Chars("股", 21) + "1<2 and 3>2", "新浪财经网",
                                     ItemVariant::News, Chars("股", 21) + "1&lt;2 a", " 新浪财&nbsp;"},
                             // Source "A&B" has width 1 and is shown whole in a news block.
                             CutCase{"source_with_ampersand", Chars("股", 30), "A&B", ItemVariant::News,
                                     Chars("股", 25), " A&amp;B&nbsp;"},
                             CutCase{"source_cut_before_reference", Chars("股", 30), "新浪&amp;财经",
                                     ItemVariant::News, Chars("股", 24), " 新浪&amp;&nbsp;"},
                             CutCase{"other_kinds_whole_source", Chars("股", 30), "R&D",
                                     ItemVariant::OtherKinds, Chars("股", 25), "&nbsp;&nbsp;R&amp;D</A>"}),
                         [](const ::testing::TestParamInfo<CutCase>& param) {
                           return std::string(param.param.name);
                         });

// Lower-cases the ASCII letters byte by byte, so the search below also catches upper-case
// spellings; passing each byte through unsigned char keeps tolower defined for the bytes of
// multi-byte characters.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Script tags, event attributes, an iframe and a javascript: address spread over every field must
// not appear in the page in any letter case, in either layout, and the javascript: address is
// written as href="#".
TEST(ItemLineTest, HostileValuesComeOutHarmless) {
  ItemRow row;
  row.title =
      "<script>alert(1)</script><img src=x onerror=alert(1)>\"><a href=\"javascript:alert(1)\">点</a>";
  row.url = "javascript:alert(1)";
  row.source = "<b onmouseover=x>源</b><iframe src=http://x></iframe>";
  row.dtime = "<script>";
  for (const auto variant : {ItemVariant::News, ItemVariant::OtherKinds}) {
    PageLines lines;
    ItemLine(lines, row, variant);
    const std::string page = Lower(lines[0] + lines[1]);
    for (const char* bad : {"<script", "onerror", "javascript:", "onmouseover", "<iframe", "<img src=x"})
      EXPECT_EQ(page.find(bad), std::string::npos) << bad << " in " << page;
    EXPECT_NE(lines[0].find("href=\"#\""), std::string::npos);
  }
}

// A double quote in the address becomes &quot; in both the href and the tooltip, so the value
// cannot end its attribute early.
TEST(ItemLineTest, AddressCannotLeaveItsQuotes) {
  ItemRow row = SampleRow();
  row.url = "http://a.com/\"onmouseover=\"alert(1)";
  PageLines lines;
  ItemLine(lines, row, ItemVariant::News);
  EXPECT_NE(lines[0].find("href=\"http://a.com/&quot;onmouseover=&quot;alert(1)\" "), std::string::npos)
      << lines[0];
  EXPECT_NE(lines[1].find("http://a.com/&quot;onmouseover=&quot;alert(1)\"  target"), std::string::npos)
      << lines[1];
}

// A default row still gives two lines per call; the empty address shows as # in the tooltip, and
// the title, source and date come out empty.
TEST(ItemLineTest, EmptyFieldsStillMakeTwoLines) {
  PageLines lines;
  ItemLine(lines, ItemRow{}, ItemVariant::News);
  ItemLine(lines, ItemRow{}, ItemVariant::OtherKinds);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], "title=\"#\"  target=_blank>&nbsp;&nbsp; &nbsp;&nbsp;</A></LI> ");
}

// ItemDate keeps the text from the month up to the minute; shorter input yields the part that is
// there, and empty input yields empty.
TEST(ItemDateTest, TakesMonthToMinute) {
  EXPECT_EQ(ItemDate("2024-06-15 09:30:45"), "06-15 09:30");
  EXPECT_EQ(ItemDate("2024-06-15"), "06-15");
  EXPECT_EQ(ItemDate(""), "");
}

// Only lower-case <em> tags and double quotes are removed; the upper-case <EM> pair stays.
TEST(PlainTitleTest, DropsEmAndQuotesOnly) {
  EXPECT_EQ(PlainTitle("<em>a</em>\"b\"<EM>c</EM>"), "ab<EM>c</EM>");
}

} // namespace
} // namespace lanshan::pages

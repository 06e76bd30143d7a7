/*
 * Tests BuildPortalPage through PageFixture. Each test seeds categories, keywords and items, then
 * builds with Environment(second). It checks the captured line snapshots, the bytes written to the
 * page file, or the view state the build leaves behind. Expected pages are put together from
 * Fixed's prefix, then the category blocks, then PageClosing, and compared line by line with
 * trailing spaces included. The second given to Environment decides whether an iframe strip
 * appears at the top.
 */
#include "core/pages/portal_page.h"

#include "core/pages/page_lines.h"
#include "core/text/gbk_codec.h"
#include "page_fixture.h"

#include <algorithm>
#include <cctype>

namespace lanshan::pages {
namespace {

using testing::NewItem;

class PortalPageTest : public testing::PageFixture {
protected:
  // Returns an empty PageLines when nothing was displayed, so a build that showed nothing fails
  // the EXPECT here and the caller's comparison instead of crashing on back().
  PageLines Build(int second = 1) {
    auto env = Environment(second);
    BuildPortalPage(env);
    EXPECT_FALSE(display_.snapshots.empty());
    return display_.snapshots.empty() ? PageLines{} : display_.snapshots.back();
  }

  // The expected head, banner and count header whose count line shows total. Tests that expect
  // categories append their blocks after it, then PageClosing.
  static PageLines Fixed(int total) {
    PageLines lines;
    PageHead(lines);
    PageBanner(lines);
    CountHeader(lines, 1400, 630, "我的新闻当前信息数：", total);
    CountHeaderEnd(lines);
    return lines;
  }
};

// One item exists but there is no category, so the page is only the fixed prefix with count 1 plus
// the closing. The display is asked to show exactly one path.
TEST_F(PortalPageTest, NoCategoriesGivesTheFixedLinesOnly) {
  AddItem({.keyword = "k", .dtime = Ago(1)});
  PageLines expected = Fixed(1);
  PageClosing(expected);
  EXPECT_EQ(Build(1), expected);
  EXPECT_EQ(display_.shown, std::vector<std::string>{PagePath()});
}

// Each line is written followed by CRLF and then converted to GBK. A character GBK lacks, such as
// the emoji in the title, is written as a numeric character reference. Decoding the bytes and
// restoring the emoji gives the joined lines exactly.
TEST_F(PortalPageTest, FileIsGbkWithCrLfAfterEveryLine) {
  const auto clsid = AddCategory("财经", 1);
  AddKeyword("股票", clsid);
  AddItem({.keyword = "股票", .title = "<em>股票</em>大涨😀", .dtime = Ago(1)});
  const PageLines lines = Build();
  std::string expected;
  for (const auto& line : lines)
    expected += line + "\r\n";
  const std::string bytes = ReadPageBytes();
  EXPECT_EQ(bytes, text::ToGbkWithReferences(expected));
  EXPECT_NE(bytes.find("&#128512;"), std::string::npos);
  EXPECT_NE(bytes.find("\xB9\xC9\xC6\xB1"), std::string::npos); // 股票 in GBK
  std::string decoded = text::GbkToUtf8(bytes);
  // Each pass replaces one 9-character reference with the emoji, so searching again from the start
  // ends once none are left.
  for (auto p = decoded.find("&#128512;"); p != std::string::npos; p = decoded.find("&#128512;"))
    decoded.replace(p, 9, "😀");
  EXPECT_EQ(decoded, expected);
}

// Building the portal resets state left over from a keyword view: kind Portal, history cursor −1
// and no subject.
TEST_F(PortalPageTest, SetsThePortalView) {
  view_.viewKind = ViewState::Keyword;
  view_.historyCursor = 3;
  view_.subject = "k";
  Build();
  EXPECT_EQ(view_.viewKind, ViewState::Portal);
  EXPECT_EQ(view_.historyCursor, -1);
  EXPECT_TRUE(view_.subject.empty());
}

// Even with no items, a category gets both its news block and its web-page block. Each block has a
// header linking CLASS:<name> and an empty list, and the separator table follows them.
TEST_F(PortalPageTest, EmptyCategoryStillHasBothBlocks) {
  AddCategory("空栏目", 1);
  const PageLines lines = Build();
  PageLines expected = Fixed(0);
  const std::string more = "<a href=\"CLASS:空栏目\" target=\"_blank\"><img src=\"more.gif\" border=0  "
                           "style=\"position:absolute;bottom:5px;right:15px\"> </a>";
  expected.insert(expected.end(), {"<DIV class=webpage_content> ",
                                   "<DIV class=\"layout_col3 col3_lls\"> ",
                                   "<DIV class=col_left> ",
                                   "<DIV class=col_main>  ",
                                   "<DIV class=ProductsTit>  ",
                                   "<H3>空栏目--新闻</H3> " + more,
                                   "</DIV> ",
                                   "<DIV class=blank10></DIV>",
                                   "<DIV class=\"list fontgray font12\"> ",
                                   "<UL> ",
                                   " </UL></DIV></DIV></DIV> ",
                                   "<DIV class=col_middle>",
                                   "<DIV class=col_main>",
                                   "<DIV class=ProductsTit>",
                                   "<H3>空栏目--网页</H3>" + more,
                                   "</DIV> ",
                                   "<DIV class=blank10></DIV>",
                                   "<DIV class=\"list fontgray font12\"> ",
                                   "<UL> ",
                                   "</UL></DIV></DIV></DIV></DIV></DIV> ",
                                   " <table width=\"1000\" align=\"center\">",
                                   "<tr><td height=\"18\" background=\"image/layout_line3.gif\" "
                                   "style=\"background-repeat:repeat-x\">&nbsp;</td>",
                                   "</tr></table> "});
  PageClosing(expected);
  EXPECT_EQ(lines, expected);
}

// Categories are ordered by the number given to AddCategory, not by insertion order.
TEST_F(PortalPageTest, CategoriesFollowTheirOrder) {
  AddCategory("第二", 2);
  AddCategory("第一", 1);
  const std::string page = Joined(Build());
  EXPECT_LT(page.find("<H3>第一--新闻"), page.find("<H3>第二--新闻"));
}

// Only items strictly newer than 15 days are listed: one exactly 15 days old is dropped, and one
// just inside the limit is kept. Order is newest dtime first, so a future-dated item precedes
// today's.
TEST_F(PortalPageTest, AgeLimitIsStrictAndFutureItemsComeFirst) {
  const auto clsid = AddCategory("财经", 1);
  AddKeyword("股票", clsid);
  AddItem({.keyword = "股票", .title = "exactlyold", .dtime = Ago(15)});
  AddItem({.keyword = "股票", .title = "justinside", .dtime = Ago(15, -1)});
  AddItem({.keyword = "股票", .title = "future", .dtime = "2030-01-01 00:00:00"});
  AddItem({.keyword = "股票", .title = "today", .dtime = Ago(0)});
  const std::string page = Joined(Build());
  EXPECT_EQ(page.find("exactlyold"), std::string::npos);
  ASSERT_NE(page.find("justinside"), std::string::npos);
  EXPECT_LT(page.find("future"), page.find("today"));
  EXPECT_LT(page.find("today"), page.find("justinside"));
}

// Items with equal dtime fall back to id descending, so the item inserted later is listed first.
TEST_F(PortalPageTest, SameTimeOrdersByHigherIdFirst) {
  const auto clsid = AddCategory("财经", 1);
  AddKeyword("股票", clsid);
  AddItem({.keyword = "股票", .title = "older-id", .dtime = Ago(1)});
  AddItem({.keyword = "股票", .title = "newer-id", .dtime = Ago(1)});
  const std::string page = Joined(Build());
  EXPECT_LT(page.find("newer-id"), page.find("older-id"));
}

// Unread items (zt 0) get a new2.gif marker, which makes two here because the third item already
// has zt 1. The first build marks every item read in newstab, so the second build shows no
// markers.
TEST_F(PortalPageTest, SecondBuildHasNoNewMarkers) {
  const auto clsid = AddCategory("财经", 1);
  AddKeyword("股票", clsid);
  AddItem({.keyword = "股票", .dtime = Ago(1)});
  AddItem({.keyword = "股票", .dtime = Ago(2), .newstype = "论坛"});
  AddItem({.keyword = "股票", .dtime = Ago(2), .zt = 1});
  EXPECT_EQ(CountOf(Joined(Build()), "new2.gif"), 2);
  EXPECT_EQ(db_->QueryInt("select count(*) from newstab where zt=0"), 0);
  EXPECT_EQ(CountOf(Joined(Build()), "new2.gif"), 0);
}

// clshomenum caps each block at 3 items. The news block takes only 新闻, so news0 to news2, the
// newest three by their Ago(1, i) times, are shown. The second block takes 论坛 and 博客, newest
// first. With tieba off, 贴吧 does not appear, and 微博 is absent too.
TEST_F(PortalPageTest, BlocksTakeTheirKindsAndLimit) {
  settings_.clshomenum = 3;
  settings_.tieba = false;
  const auto clsid = AddCategory("财经", 1);
  AddKeyword("股票", clsid);
  for (int i = 0; i < 5; ++i)
    AddItem({.keyword = "股票", .title = "news" + std::to_string(i), .dtime = Ago(1, i)});
  AddItem({.keyword = "股票", .title = "forum", .dtime = Ago(1), .newstype = "论坛"});
  AddItem({.keyword = "股票", .title = "blog", .dtime = Ago(2), .newstype = "博客"});
  AddItem({.keyword = "股票", .title = "tieba", .dtime = Ago(1), .newstype = "贴吧"});
  AddItem({.keyword = "股票", .title = "weibo", .dtime = Ago(1), .newstype = "微博"});
  const std::string page = Joined(Build());
  for (const char* shown : {"news0", "news1", "news2", "forum", "blog"})
    EXPECT_NE(page.find(shown), std::string::npos);
  for (const char* hidden : {"news3", "news4", "tieba", "weibo"})
    EXPECT_EQ(page.find(hidden), std::string::npos);
  EXPECT_LT(page.find("news2"), page.find("--网页"));
  EXPECT_GT(page.find("forum"), page.find("--网页"));
  EXPECT_LT(page.find("forum"), page.find("blog"));
}

// The count line shows 3: every item except the 微博 one. That includes the 100-day-old item and the
// one whose keyword has no row, and the zt=5 filter does not lower it.
TEST_F(PortalPageTest, CountLineCountsAllButMicroblogs) {
  const auto clsid = AddCategory("财经", 1);
  AddKeyword("股票", clsid);
  AddItem({.keyword = "股票", .dtime = Ago(100)});
  AddItem({.keyword = "gone", .dtime = Ago(1)});
  AddItem({.keyword = "股票", .dtime = Ago(1), .newstype = "微博"});
  AddItem({.keyword = "股票", .dtime = Ago(1), .newstype = "论坛"});
  view_.filterClause = SearchFilter{" and zt=?", {"5"}, false};
  const PageLines lines = Build();
  EXPECT_NE(Joined(lines).find("我的新闻当前信息数：<em>3</em> 条"), std::string::npos);
}

// Items reach the page only through keyword and then category. One with no keyword row, and one
// whose keyword points at the missing category 999, are both absent.
TEST_F(PortalPageTest, OrphanItemsAreAbsent) {
  const auto clsid = AddCategory("财经", 1);
  AddKeyword("股票", clsid);
  AddItem({.keyword = "nokeyword", .title = "orphan", .dtime = Ago(1)});
  db_->Execute("insert into keystrings(keyword, clsid) values('lost', 999)");
  AddItem({.keyword = "lost", .title = "nocategory", .dtime = Ago(1)});
  const std::string page = Joined(Build());
  EXPECT_EQ(page.find("orphan"), std::string::npos);
  EXPECT_EQ(page.find("nocategory"), std::string::npos);
}

// The filter text is bound as a parameter, so instr matches its quotes, %, _ and backslash
// literally instead of reading them as SQL.
TEST_F(PortalPageTest, FilterLimitsItemsWithBoundValues) {
  const auto clsid = AddCategory("财经", 1);
  AddKeyword("股票", clsid);
  AddItem({.keyword = "股票", .title = "wanted", .dtime = Ago(1), .source = "O'Brien %_\\ 'or 1=1--"});
  AddItem({.keyword = "股票", .title = "other", .dtime = Ago(1), .source = "新浪"});
  view_.filterClause = SearchFilter{" and instr(lower(source), lower(?))<>0", {"'brien %_\\ 'or"}, false};
  const std::string page = Joined(Build());
  EXPECT_NE(page.find("wanted"), std::string::npos);
  EXPECT_EQ(page.find("other"), std::string::npos);
}

// The third SearchFilter field limits the lists to unread items. The test searches for ">read"
// because "read" also occurs inside "unread".
TEST_F(PortalPageTest, UnreadOnlyFilterListsUnreadItems) {
  const auto clsid = AddCategory("财经", 1);
  AddKeyword("股票", clsid);
  AddItem({.keyword = "股票", .title = "unread", .dtime = Ago(1)});
  AddItem({.keyword = "股票", .title = "read", .dtime = Ago(1), .zt = 1});
  view_.filterClause = SearchFilter{"", {}, true};
  const std::string page = Joined(Build());
  EXPECT_NE(page.find("unread"), std::string::npos);
  EXPECT_EQ(page.find(">read"), std::string::npos);
}

// With bprox set, no iframe appears in any second, even with showstock on.
TEST_F(PortalPageTest, ProxyMeansNoIframeEver) {
  settings_.bprox = true;
  settings_.showstock = true;
  for (int second = 0; second < 6; ++second)
    EXPECT_EQ(Joined(Build(second)).find("<iframe"), std::string::npos);
}

// Without the proxy, the announcement iframe appears when the second is divisible by 3, as 0, 3,
// 30 and 57 are; other seconds get no iframe.
TEST_F(PortalPageTest, AnnouncementOnlyInSecondsDivisibleByThree) {
  for (int second : {0, 3, 30, 57}) {
    const std::string page = Joined(Build(second));
    EXPECT_NE(page.find("<iframe src=\"lanshannews.htm\""), std::string::npos) << second;
  }
  for (int second : {1, 2, 4, 59})
    EXPECT_EQ(Joined(Build(second)).find("<iframe"), std::string::npos) << second;
  settings_.showstock = true; // no ticker address: the other seconds stay without a strip
  EXPECT_EQ(Joined(Build(4)).find("<iframe"), std::string::npos);
  // Second 6 still gets the announcement when showstock is on.
  EXPECT_NE(Joined(Build(6)).find("<iframe src=\"lanshannews.htm\""), std::string::npos);
}

// Double quotes are removed from the title attribute, which holds the title followed by the URL.
// They are kept in the visible text, which ends in &nbsp;.
TEST_F(PortalPageTest, QuotesLeaveTheTooltipButStayInTheText) {
  const auto clsid = AddCategory("财经", 1);
  AddKeyword("股票", clsid);
  AddItem({.keyword = "股票", .title = "他说\"涨\"了", .dtime = Ago(1), .url = "http://a.com/1"});
  const std::string page = Joined(Build());
  EXPECT_NE(page.find("title=\"他说涨了http://a.com/1\""), std::string::npos);
  EXPECT_NE(page.find(">他说\"涨\"了&nbsp;"), std::string::npos);
}

// Lowercases ASCII only, so the searches below match tags in any letter case. The unsigned char
// cast keeps tolower defined for bytes above 127.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Items carry markup, a very long title, invalid UTF-8 and an embedded NUL across title, url,
// source and the category name. The page, decoded from GBK and lowercased, must contain none of
// the listed tag or attribute fragments, no NUL and no raw replacement character. Yet all eight
// items still get an <li> entry, and the page still ends with its closing line.
TEST_F(PortalPageTest, HostileItemsGiveAValidHarmlessPage) {
  const auto clsid = AddCategory("财经<script>alert(1)</script>\"", 1);
  AddKeyword("股票", clsid);
  const std::vector<NewItem> items{
      {.keyword = "股票", .title = "<script>alert(1)</script>脚本", .dtime = Ago(1)},
      {.keyword = "股票", .title = "<img src=x onerror=alert(1)>图", .dtime = Ago(1), .newstype = "论坛"},
      {.keyword = "股票",
       .title = "<a href=\"javascript:alert(1)\">链接</a>",
       .dtime = Ago(1),
       .url = "javascript:alert(1)"},
      {.keyword = "股票",
       .title = "\"><svg onload=alert(1)>",
       .dtime = Ago(1),
       .url = "http://a.com/\"><script>",
       .source = "<iframe src=http://evil>源"},
      {.keyword = "股票",
       .title = std::string(100 * 1024, 'A') + "<b" + std::string(1000, '<'),
       .dtime = Ago(1),
       .newstype = "博客"},
      {.keyword = "股票", .title = "bad\xFF\xFE utf8 \xE4\xB8", .dtime = Ago(1), .source = "\xC0\xAF"},
      {.keyword = "股票", .title = "", .dtime = Ago(1), .url = "", .source = ""},
      {.keyword = "股票", .title = std::string("nul\0byte", 8), .dtime = Ago(1), .newstype = "贴吧"},
  };
  for (const auto& item : items)
    AddItem(item);
  const PageLines lines = Build();
  const std::string bytes = ReadPageBytes();
  const std::string page = Lower(text::GbkToUtf8(bytes));
  for (const char* bad :
       {"<script", "onerror", "javascript:", "onload", "<svg", "<iframe src=http", "<img src=x"})
    EXPECT_EQ(page.find(bad), std::string::npos) << bad;
  EXPECT_EQ(page.find('\0'), std::string::npos);
  EXPECT_EQ(page.find("\xEF\xBF\xBD"), std::string::npos); // written as &#65533;, never as raw bytes
  EXPECT_EQ(CountOf(page, "<li>"), 8);
  EXPECT_LT(bytes.size(), 200u * 1024); // the long title's text appears only in the tooltip
  EXPECT_EQ(lines.back(), "</DIV></BODY></HTML> ");
}

// After the view and the category table are dropped, the build throws DatabaseError. The page file
// from the earlier build must stay byte for byte the same, so the file is not overwritten before
// the queries succeed.
TEST_F(PortalPageTest, DatabaseErrorLeavesThePreviousPage) {
  Build();
  const std::string before = ReadPageBytes();
  db_->ExecuteScript("drop view clsnewstab; drop table clstab");
  auto env = Environment();
  EXPECT_THROW(BuildPortalPage(env), store::DatabaseError);
  EXPECT_EQ(ReadPageBytes(), before);
}

// With forumStyle on, the build shows image/ansxx.htm under the app directory instead of
// PagePath(). It still resets the view to the portal, and its count line uses the forum layout's
// wording.
TEST_F(PortalPageTest, ForumStyleHandsOverToTheForumLayout) {
  view_.forumStyle = true;
  view_.viewKind = ViewState::Category;
  view_.subject = "财经";
  AddCategory("财经", 1);
  const PageLines lines = Build();
  EXPECT_EQ(display_.shown, std::vector<std::string>{AppDir() + "image/ansxx.htm"});
  EXPECT_EQ(view_.viewKind, ViewState::Portal);
  EXPECT_TRUE(view_.subject.empty());
  EXPECT_NE(Joined(lines).find("全部新闻网页当前信息数："), std::string::npos);
}

} // namespace
} // namespace lanshan::pages

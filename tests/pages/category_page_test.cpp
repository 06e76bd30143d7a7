/*
 * Checks BuildCategoryPage, which renders one category's page from the fixture's store and hands
 * it to the fixture's display. Each test seeds categories, keywords and items through PageFixture
 * and sets the shared view_ and settings_. It then calls Build and inspects the last page's lines,
 * the returned outcome, view_ or the newstab rows. The cases cover the exact markup of an empty
 * mixed page, how item lines are decorated, paging over rows with equal times, the
 * grouped-by-keyword layout and the unread-only filter. They also cover the age limit, literal
 * matching and escaping of names, the view state left behind, the forum-style handover, and a
 * database failure that must leave the previous page file untouched.
 */
#include "core/pages/category_page.h"

#include "core/pages/page_lines.h"
#include "core/pages/paging.h"
#include "core/text/gbk_codec.h"
#include "page_fixture.h"

#include <set>

namespace lanshan::pages {
namespace {

using testing::NewItem;

// Exact head meta line the category page is expected to emit; PageHead builds the expected head
// from it, so a change in its spacing fails the whole-page comparison.
constexpr char kMeta[] = "<META content=\"text/html; charset=gbk \";   http-equiv=Content-Type>";

class CategoryPageTest : public testing::PageFixture {
protected:
  // The page number is written into the shared view_ before building, because BuildCategoryPage
  // reads paging from the view rather than from an argument; each call takes a fresh Environment.
  CategoryPageOutcome Build(const std::string& cls, int pageNo = 1) {
    view_.pageNo = pageNo;
    auto env = Environment();
    const CategoryPageOutcome outcome = BuildCategoryPage(env, cls);
    // EXPECT rather than ASSERT, so the outcome is still returned to the caller even when no
    // snapshot was recorded.
    EXPECT_FALSE(display_.snapshots.empty());
    return outcome;
  }

  // Category "财经" with keyword "股票".
  void OneCategory() { AddKeyword("股票", AddCategory("财经", 1)); }
};

// A category with no keywords and no items still yields every fixed line, and its navigator reads
// page 1 of 1 with all four links pointing at page 1.
TEST_F(CategoryPageTest, EmptyMixedPageHasEveryFixedLine) {
  AddCategory("空栏目", 1);
  // Preset to 4 so the test can show the build recomputes the count down to 1 for an empty
  // category; an unknown category keeps its count instead.
  view_.pageCount = 4;
  Build("空栏目");
  PageLines expected;
  PageHead(expected, kMeta);
  PageBanner(expected);
  // Widths 1400 and 430 belong to the mixed layout; the grouped layout uses a 630px width instead.
  CountHeader(expected, 1400, 430, "空栏目当前新闻网页信息数：", 0);
  CountHeaderEnd(expected);
  expected.insert(expected.end(),
                  {"<DIV class=webpage_content> ",
                   "<DIV class=\"layout_col3 col3_lls\"> ",
                   "<DIV class=col_left> ",
                   "<DIV class=col_main>  ",
                   "<DIV class=ProductsTit>  ",
                   "<H3>空栏目--新闻</H3>",
                   "</DIV> ",
                   "<DIV class=blank10></DIV>",
                   "<DIV class=\"list fontgray font12\"> ",
                   "<UL> ",
                   " </UL></DIV></DIV></DIV> ",
                   "<DIV class=col_middle>",
                   "<DIV class=col_main>",
                   "<DIV class=ProductsTit>",
                   "<H3>空栏目--网页</H3>",
                   "</DIV> ",
                   "<DIV class=blank10></DIV>",
                   "<DIV class=\"list fontgray font12\"> ",
                   "<UL> ",
                   "</UL></DIV></DIV></DIV></DIV></DIV> ",
                   " <table width=\"1000\" align=\"center\">",
                   "<tr><td height=\"18\" background=\"image/layout_line3.gif\" "
                   "style=\"background-repeat:repeat-x\">&nbsp;</td>",
                   "</tr></table> ",
                   " <DIV class=clear><center>第<font color=red>1</font>/1页　<a href=\"FIRST:1\" "
                   "target=_blank><font color=green>首页</font></a>　<a href=\"PRIOR:1\" "
                   "target=_blank><font color=green>上一页</font></a>　<a href=\"NEXT:1\" "
                   "target=_blank><font color=green>下一页</font></a>　<a href=\"LAST:1\" "
                   "target=_blank><font color=green>尾页</font></a></center></DIV>  ",
                   "<DIV id=webpage_content7> "});
  // Closing lines of the mixed page, after the webpage_content7 block opens.
  expected.insert(expected.end(), {"<DIV class=col_main> ",
                                   "<DIV class=pl_lanmu3><SPAN><img src=\"x_title1.gif\" width=\"100%\" "
                                   "height=\"7\"></SPAN> </DIV> ",
                                   "<DIV class=col_main></DIV> ", "</DIV></DIV> ", "</DIV></BODY></HTML> "});
  EXPECT_EQ(LastPage(), expected);
  EXPECT_EQ(view_.pageCount, 1);
  // Exactly one show, of the category page path.
  EXPECT_EQ(display_.shown, std::vector<std::string>{PagePath()});
}

// Of the three items, only the one without zt carries new2.gif, so a missing zt means unread; the
// userdefine rows put the source in a blue font. The 论坛 row uses its own line shape, with a
// leading space and the time as a separate "#" link. There the source is printed in full, while
// the other two lines show it cut to three characters.
TEST_F(CategoryPageTest, MixedItemLinesTakeTheCategoryFragments) {
  OneCategory();
  AddItem({.keyword = "股票", .dtime = Ago(1), .url = "http://a.com/1", .userdefine = true});
  AddItem({.keyword = "股票",
           .title = "帖子",
           .dtime = Ago(1),
           .newstype = "论坛",
           .url = "http://a.com/2",
           .zt = 1,
           .userdefine = true});
  AddItem({.keyword = "股票", .title = "普通", .dtime = Ago(2), .url = "http://a.com/3", .zt = 1});
  Build("财经");
  const std::string page = Joined(LastPage());
  EXPECT_NE(page.find("<LI><img border=0 src=new2.gif><A href=\"http://a.com/1\" \n"
                      "title=\"标题http://a.com/1\" target=_blank>标题&nbsp;&nbsp;<font "
                      "color=blue>新浪财</font>&nbsp;&nbsp;06-14 12:00</A></LI> \n"),
            std::string::npos);
  EXPECT_NE(page.find("<LI><A href=\"http://a.com/3\" \ntitle=\"普通http://a.com/3\" "
                      "target=_blank>普通&nbsp;&nbsp; 新浪财&nbsp;&nbsp;06-13 12:00</A></LI> \n"),
            std::string::npos);
  EXPECT_NE(page.find(" <LI><A href=\"http://a.com/2\" \ntitle=\"帖子http://a.com/2\" "
                      "target=_blank>帖子&nbsp;&nbsp;<font color=blue>新浪财经</font></A>&nbsp;<a "
                      "href=\"#\">06-14 12:00</a></LI>\n"),
            std::string::npos);
}

// Thirty rows, seven per page, need five pages (7+7+7+7+2); walking all five must show each row
// exactly once.
TEST_F(CategoryPageTest, RowsSharingOneTimeShowOnExactlyOnePage) {
  settings_.clsnum = 7;
  OneCategory();
  AddItems({.keyword = "股票", .title = "n", .dtime = Ago(1), .url = "http://a.com/n", .zt = 1}, 30, true);
  std::multiset<std::string> seen;
  for (int page = 1; page <= 5; ++page) {
    Build("财经", page);
    const auto blocks = BlockUrls(LastPage());
    // Only the first block is gathered, which is where these rows are listed.
    seen.insert(blocks[0].begin(), blocks[0].end());
  }
  // The multiset size rules out rows shown twice or skipped overall, and the set size rules out
  // duplicates.
  EXPECT_EQ(seen.size(), 30u);
  EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()).size(), 30u);
}

// With clshomenum 3, each keyword block lists at most three rows, and the disabled keyword 停用 is
// left out of the blocks. The header count still includes its item: 5 + 1 + 1 = 7. The grouped
// layout hides the navigator and leaves pageCount at 9 even though page 2 was asked for.
TEST_F(CategoryPageTest, GroupedLayoutListsEnabledKeywordsWithoutPaging) {
  settings_.clshomenum = 3;
  view_.groupByKeyword = true;
  const auto clsid = AddCategory("财经", 1);
  AddKeyword("旧词", clsid);
  AddKeyword("停用", clsid, false);
  AddKeyword("新词", clsid);
  AddItems({.keyword = "旧词", .title = "old", .dtime = Ago(1), .url = "http://a.com/old", .zt = 1}, 5);
  AddItem({.keyword = "停用", .title = "disabled", .dtime = Ago(1)});
  AddItem({.keyword = "新词", .title = "blog", .dtime = Ago(1), .newstype = "博客", .userdefine = true});
  view_.pageCount = 9;
  const CategoryPageOutcome outcome = Build("财经", 2);
  EXPECT_TRUE(outcome.hideNavigator);
  EXPECT_EQ(view_.pageCount, 9);
  const PageLines& lines = LastPage();
  const std::string page = Joined(lines);
  EXPECT_EQ(page.find("FIRST:1"), std::string::npos);
  EXPECT_EQ(page.find("停用"), std::string::npos);
  EXPECT_EQ(page.find("disabled"), std::string::npos);
  EXPECT_NE(page.find("财经当前新闻网页信息数：<em>7</em> 条"), std::string::npos); // the disabled one counts
  EXPECT_NE(page.find("width:630px"), std::string::npos);
  const std::string more =
      "<img src=\"more.gif\" border=0  style=\"position:absolute;bottom:5px;right:15px\"> </a>";
  // The heading of the later-added keyword carries a trailing space, and it must come before the
  // earlier keyword's heading.
  const auto newest =
      std::find(lines.begin(), lines.end(),
                "<H3>新词--新闻</H3><a href=\"KEYWORD:新词\" target=\"_blank\">" + more + " ");
  const auto older = std::find(lines.begin(), lines.end(),
                               "<H3>旧词--网页</H3><a href=\"KEYWORD:旧词\" target=\"_blank\">" + more);
  EXPECT_LT(newest, older);
  EXPECT_NE(older, lines.end());
  const auto blocks = BlockUrls(lines);
  // Two blocks for each of the two enabled keywords; the third block holds only the first three of
  // the five old rows.
  ASSERT_EQ(blocks.size(), 4u);
  EXPECT_EQ(blocks[2],
            (std::vector<std::string>{"http://a.com/old0", "http://a.com/old1", "http://a.com/old2"}));
  // The grouped layout keeps the portal's "</A></font>".
  EXPECT_NE(page.find("<font color=blue>新浪财经</A></font>"), std::string::npos);
  // The page must end with a clear DIV followed by the standard closing lines, compared from the
  // back.
  PageLines ending{" <DIV class=clear></DIV>  "};
  PageClosing(ending);
  EXPECT_TRUE(std::equal(ending.rbegin(), ending.rend(), lines.rbegin()));

  // Back in the mixed layout on page 1, the navigator returns and the disabled keyword's item is
  // listed again.
  view_.groupByKeyword = false;
  EXPECT_FALSE(Build("财经").hideNavigator);
  EXPECT_NE(Joined(LastPage()).find("disabled"), std::string::npos);
}

// Three unread rows at two per page give a bar of page 1 of 2; the read row is filtered out. The
// two shown rows get new2.gif and are then marked read, which leaves one row with zt=0.
TEST_F(CategoryPageTest, UnreadOnlyFilterKeepsTheBarAndMarksShownItems) {
  settings_.clsnum = 2;
  OneCategory();
  AddItems({.keyword = "股票", .title = "n", .dtime = Ago(1), .url = "http://a.com/n"}, 3);
  AddItem({.keyword = "股票", .title = "readone", .dtime = Ago(0), .zt = 1});
  view_.filterClause = SearchFilter{"", {}, true};
  Build("财经");
  const std::string page = Joined(LastPage());
  EXPECT_NE(page.find(PageBar(1, 2)), std::string::npos);
  EXPECT_EQ(page.find("readone"), std::string::npos);
  EXPECT_EQ(CountOf(page, "new2.gif"), 2);
  EXPECT_EQ(db_->QueryInt("select count(*) from newstab where zt=0"), 1);
}

// The header counts the 15-day and the 14-day rows (2) but not the 微博 row. The blocks drop both
// the 15-day row and the 微博 row, and the unshown old row stays at zt=0.
TEST_F(CategoryPageTest, AgeLimitAppliesToBlocksButNotToTheCount) {
  OneCategory();
  AddItem({.keyword = "股票", .title = "old", .dtime = Ago(15)});
  AddItem({.keyword = "股票", .title = "weibo", .dtime = Ago(1), .newstype = "微博"});
  AddItem({.keyword = "股票", .title = "fresh", .dtime = Ago(14)});
  Build("财经");
  const std::string page = Joined(LastPage());
  EXPECT_NE(page.find("<em>2</em> 条"), std::string::npos);
  EXPECT_EQ(page.find("old"), std::string::npos);
  EXPECT_EQ(page.find("weibo"), std::string::npos);
  EXPECT_NE(page.find("fresh"), std::string::npos);
  EXPECT_EQ(db_->QueryInt("select zt from newstab where title='old'"), 0);
}

// The name holds a quote, angle brackets and the LIKE wildcards % and _, and the second category
// "...xy" would match a wildcard pattern. So only a literal match keeps "theirs" off the page, in
// both layouts.
TEST_F(CategoryPageTest, NamesMatchLiterallyAndAreEscaped) {
  const std::string name = "O'Neil <script>%_";
  AddKeyword("k1", AddCategory(name, 1));
  AddKeyword("k2", AddCategory("O'Neil <script>xy", 2));
  AddItem({.keyword = "k1", .title = "mine", .dtime = Ago(1)});
  AddItem({.keyword = "k2", .title = "theirs", .dtime = Ago(1)});
  for (const bool grouped : {false, true}) {
    view_.groupByKeyword = grouped;
    // Resets every row to unread so that the second layout starts from the same state as the
    // first.
    db_->Execute("update newstab set zt=0");
    Build(name);
    const std::string page = Joined(LastPage());
    EXPECT_NE(page.find("mine"), std::string::npos);
    EXPECT_EQ(page.find("theirs"), std::string::npos);
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_NE(page.find("O'Neil &lt;script&gt;%_当前新闻网页信息数：<em>1</em>"), std::string::npos);
  }
  // The view keeps the raw, unescaped name.
  EXPECT_EQ(view_.subject, name);
}

// Unlike an empty known category, whose count drops to 1, an unknown name leaves pageCount as it
// was and renders no block headings; the header still shows the name with 0.
TEST_F(CategoryPageTest, UnknownCategoryKeepsThePageCount) {
  view_.pageCount = 5;
  Build("没有");
  const std::string page = Joined(LastPage());
  EXPECT_EQ(view_.pageCount, 5);
  EXPECT_EQ(page.find("<H3>"), std::string::npos);
  EXPECT_NE(page.find("没有当前新闻网页信息数：<em>0</em>"), std::string::npos);
}

// Building switches the view to Category with this subject and resets historyCursor to -1,
// whatever the view held before.
TEST_F(CategoryPageTest, SetsTheCategoryView) {
  view_.viewKind = ViewState::Portal;
  view_.historyCursor = 2;
  Build("财经");
  EXPECT_EQ(view_.viewKind, ViewState::Category);
  EXPECT_EQ(view_.subject, "财经");
  EXPECT_EQ(view_.historyCursor, -1);
}

// forumStyle wins over groupByKeyword: the navigator is not hidden and the forum file ansxx.htm is
// shown. The 100-day-old row is still counted.
TEST_F(CategoryPageTest, ForumStyleHandsOverWithTheCategoryView) {
  OneCategory();
  AddItem({.keyword = "股票", .title = "listed", .dtime = Ago(100)});
  view_.forumStyle = true;
  view_.groupByKeyword = true;
  EXPECT_FALSE(Build("财经").hideNavigator);
  EXPECT_EQ(display_.shown, std::vector<std::string>{AppDir() + "image/ansxx.htm"});
  EXPECT_EQ(view_.viewKind, ViewState::Category);
  EXPECT_NE(Joined(LastPage()).find("财经当前新闻网页信息数：<em>1</em>"), std::string::npos);
}

// Dropping the clsnewstab view makes the build's query throw; the page file keeps its earlier
// bytes, so nothing is written before the queries succeed.
TEST_F(CategoryPageTest, DatabaseErrorLeavesThePreviousPage) {
  OneCategory();
  Build("财经");
  const std::string before = ReadPageBytes();
  db_->ExecuteScript("drop view clsnewstab");
  auto env = Environment();
  EXPECT_THROW(BuildCategoryPage(env, "财经"), store::DatabaseError);
  EXPECT_EQ(ReadPageBytes(), before);
}

} // namespace
} // namespace lanshan::pages

/*
 * Tests BuildForumPage, which writes image/ansxx.htm for the forum-style view. The fixture turns
 * forumStyle on in SetUp and Build picks the page number. PostUrls reads post addresses back from
 * the lines. A count table checks the header count and the number of posts for each view kind,
 * subject and forum kind, with and without a source filter. A switch table checks the three kind
 * links. Further tests check exact markup, read marking, unread-only paging, splitting rows with
 * equal times, escaping, hostile values, and that a failed count leaves the file as it was.
 */
#include "core/pages/forum_page.h"

#include "core/pages/page_lines.h"
#include "core/pages/paging.h"
#include "core/pages/portal_page.h"
#include "page_fixture.h"
#include "support/table_cases.h"

#include <set>

namespace lanshan::pages {
namespace {

using testing::NewItem;

class ForumPageTest : public testing::PageFixture {
protected:
  // The base SetUp runs first, then forumStyle is set, so every test in this file and its
  // subclasses builds in forum style.
  void SetUp() override {
    PageFixture::SetUp();
    view_.forumStyle = true;
  }
  // ASSERT in this helper returns only from the helper, so a test calling it keeps running after a
  // missing snapshot.
  void Build(int pageNo = 1) {
    view_.pageNo = pageNo;
    auto env = Environment();
    BuildForumPage(env);
    ASSERT_FALSE(display_.snapshots.empty());
  }
  // Addresses of the posts in page order.
  std::vector<std::string> PostUrls() const {
    std::vector<std::string> urls;
    // Post lines start with ` <A href="`, which is 10 characters, so the address runs from index
    // 10 to the next quote.
    for (const auto& line : LastPage())
      if (line.starts_with(" <A href=\"")) urls.push_back(line.substr(10, line.find('"', 10) - 10));
    return urls;
  }
};

// Two categories, items of every kind, one keyword without a category; the
// source "甲" is what the filter picks.
class ForumCountTest : public ForumPageTest {
protected:
  // Twelve rows over two categories plus the keyword zz, which has no category. With tieba off,
  // A's web count is 3: two 论坛 rows and the 博客 row, while the 贴吧 row is not counted. The portal
  // counts 3 + 2 = 5 news rows, so zz's row is left out, and the 微博 row counts in no kind. The
  // 100-day row is counted and listed.
  void SetUp() override {
    ForumPageTest::SetUp();
    settings_.tieba = false;
    AddKeyword("a1", AddCategory("A", 1));
    AddKeyword("b1", AddCategory("B", 2));
    const std::vector<NewItem> items{
        {.keyword = "a1", .dtime = Ago(1), .source = "甲"},
        {.keyword = "a1", .dtime = Ago(2)},
        {.keyword = "a1", .dtime = Ago(100)},
        {.keyword = "a1", .dtime = Ago(1), .newstype = "论坛", .source = "甲"},
        {.keyword = "a1", .dtime = Ago(1), .newstype = "论坛"},
        {.keyword = "a1", .dtime = Ago(1), .newstype = "贴吧", .source = "甲"},
        {.keyword = "a1", .dtime = Ago(1), .newstype = "博客"},
        {.keyword = "a1", .dtime = Ago(1), .newstype = "微博", .source = "甲"},
        {.keyword = "b1", .dtime = Ago(1), .source = "甲"},
        {.keyword = "b1", .dtime = Ago(1)},
        {.keyword = "b1", .dtime = Ago(1), .newstype = "论坛"},
        {.keyword = "zz", .dtime = Ago(1), .source = "甲"},
    };
    for (const auto& item : items)
      AddItem(item);
  }
};

// The view kind, subject and forum kind to set, whether to add the source filter, and the expected
// count and caption.
struct CountCase {
  const char* name;
  int viewKind;
  const char* subject;
  const char* forumKind;
  bool filtered;
  int count;
  const char* caption;
};

class ForumCountTableTest : public ForumCountTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(ForumCountTableTest, CountsTheSwitchedKindsOfTheSubject) {
  const CountCase& c = GetParam();
  view_.viewKind = c.viewKind;
  view_.subject = c.subject;
  view_.forumKind = c.forumKind;
  // Filter on source 甲 with a bound parameter; it leaves, for example, 1 news and 0 web rows for
  // b1.
  if (c.filtered) view_.filterClause = SearchFilter{" and source=?", {"甲"}, false};
  Build();
  PageLines countLine;
  // Builds the expected header line from caption and count; only its first line must appear in the
  // page.
  CountHeader(countLine, 1400, 630, c.caption, c.count);
  const PageLines& lines = LastPage();
  EXPECT_NE(std::find(lines.begin(), lines.end(), countLine[0]), lines.end()) << Joined(lines);
  // All counted rows fit on one page here, so the post count equals the header count.
  EXPECT_EQ(PostUrls().size(), static_cast<std::size_t>(c.count));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ForumCountTableTest,
    ::testing::Values(
        CountCase{"portal_news", 0, "", "新闻", false, 5, "全部新闻当前信息数："},
        CountCase{"portal_web", 0, "", "网页", false, 4, "全部网页当前信息数："},
        CountCase{"portal_both", 0, "", "新闻网页", false, 9, "全部新闻网页当前信息数："},
        CountCase{"category_news", 1, "A", "新闻", false, 3, "A当前新闻信息数："},
        CountCase{"category_web", 1, "A", "网页", false, 3, "A当前网页信息数："},
        CountCase{"category_both", 1, "A", "新闻网页", false, 6, "A当前新闻网页信息数："},
        CountCase{"keyword_news", 2, "b1", "新闻", false, 2, "b1当前新闻信息数："},
        CountCase{"keyword_web", 2, "b1", "网页", false, 1, "b1当前网页信息数："},
        CountCase{"keyword_both", 2, "b1", "新闻网页", false, 3, "b1当前新闻网页信息数："},
        CountCase{"portal_news_filtered", 0, "", "新闻", true, 2, "全部新闻当前信息数："},
        CountCase{"portal_web_filtered", 0, "", "网页", true, 1, "全部网页当前信息数："},
        CountCase{"portal_both_filtered", 0, "", "新闻网页", true, 3, "全部新闻网页当前信息数："},
        CountCase{"category_news_filtered", 1, "A", "新闻", true, 1, "A当前新闻信息数："},
        CountCase{"category_web_filtered", 1, "A", "网页", true, 1, "A当前网页信息数："},
        CountCase{"category_both_filtered", 1, "A", "新闻网页", true, 2, "A当前新闻网页信息数："},
        CountCase{"keyword_news_filtered", 2, "b1", "新闻", true, 1, "b1当前新闻信息数："},
        CountCase{"keyword_web_filtered", 2, "b1", "网页", true, 0, "b1当前网页信息数："},
        CountCase{"keyword_both_filtered", 2, "b1", "新闻网页", true, 1, "b1当前新闻网页信息数："}),
    test_support::CaseName);

// The forum kind to set and the exact switch line expected for it.
struct SwitchCase {
  const char* name;
  const char* forumKind;
  const char* line;
};

class ForumSwitchTest : public ForumPageTest, public ::testing::WithParamInterface<SwitchCase> {};

// The current kind gets the folderopen icon and red text; the other two get folderclose.
TEST_P(ForumSwitchTest, CurrentKindIsOpenAndRed) {
  view_.forumKind = GetParam().forumKind;
  Build();
  const PageLines& lines = LastPage();
  EXPECT_NE(std::find(lines.begin(), lines.end(), GetParam().line), lines.end()) << Joined(lines);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ForumSwitchTest,
    ::testing::Values(
        SwitchCase{"both", "新闻网页",
                   "<P  align=center><B>　<a href=\"BBS:ALL\" target=_blank><span "
                   "style=\"vertical-align:middle;\"><img "
                   "src=\"folderopen.png\" border=0></span><font color=red>显示新闻和网页</font></a>　　　<a "
                   "href=\"BBS:NEW\" target=_blank><span style=\"vertical-align:middle;\"><img "
                   "src=\"folderclose.png\" "
                   "border=0  ></span>显示新闻</a>　　　<a href=\"BBS:WEB\" target=_blank><span "
                   "style=\"vertical-align:middle;\"><img src=\"folderclose.png\" "
                   "border=0></span>显示网页</a></B></P>"},
        SwitchCase{
            "news", "新闻",
            "<P  align=center><B>　<a href=\"BBS:ALL\" target=_blank><span "
            "style=\"vertical-align:middle;\"><img "
            "src=\"folderclose.png\" border=0></span>显示新闻和网页</a>　　　<a href=\"BBS:NEW\" "
            "target=_blank><span style=\"vertical-align:middle;\"><img src=\"folderopen.png\" border=0  "
            "></span><font color=red>显示新闻</font></a>　　　<a href=\"BBS:WEB\" target=_blank><span "
            "style=\"vertical-align:middle;\"><img src=\"folderclose.png\" "
            "border=0></span>显示网页</a></B></P>"},
        SwitchCase{"web", "网页",
                   "<P  align=center><B>　<a href=\"BBS:ALL\" target=_blank><span "
                   "style=\"vertical-align:middle;\"><img "
                   "src=\"folderclose.png\" border=0></span>显示新闻和网页</a>　　　<a href=\"BBS:NEW\" "
                   "target=_blank><span style=\"vertical-align:middle;\"><img src=\"folderclose.png\" "
                   "border=0></span>显示新闻</a>　　　<a href=\"BBS:WEB\" target=_blank><span "
                   "style=\"vertical-align:middle;\"><img src=\"folderopen.png\" border=0></span><font "
                   "color=red>显示网页</font></a></B></P>"}),
    test_support::CaseName);

// Exact page for two rows at two per page. The title markup stays in the link text but is stripped
// from the title attribute ("股票涨"). The unread row gets new2.gif and the read one &nbsp;. Only the
// userdefine row shows its source in blue.
TEST_F(ForumPageTest, PageHasTheForumLines) {
  AddKeyword("股票", AddCategory("财经", 1));
  AddItem({.keyword = "股票",
           .title = "<em>股票</em>\"涨\"",
           .dtime = Ago(1),
           .url = "http://a.com/1",
           .source = "<b>新浪</b>财经",
           .userdefine = true});
  AddItem({.keyword = "股票",
           .title = "帖子",
           .dtime = Ago(2),
           .newstype = "论坛",
           .url = "http://a.com/2",
           .zt = 1});
  settings_.clsnum = 2;
  Build();
  const PageLines& lines = LastPage();
  PageLines expected{"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
                     "\"http://www.w3.org/TR/html4/loose.dtd\">",
                     "<HTML xmlns=\"http://www.w3.org/1999/xhtml\"><HEAD><TITLE>岚杉新闻定制系统</TITLE> ",
                     "<META content=\"text/html; charset=gb2312\" http-equiv=Content-Type><LINK "
                     "rel=stylesheet type=text/css "
                     "href=\"right.css\">",
                     "<META name=GENERATOR content=\"MSHTML 8.00.6001.23520\"></HEAD>",
                     "<style type=\"text/css\"> em {font-style:normal;color:#FF0000}</style>",
                     " <LINK rel=stylesheet ",
                     "type=text/css href=\"base.css\"><LINK rel=stylesheet",
                     "type=text/css href=\"frame.css\"> ",
                     "<BODY style=\"margin-top:0px\"> "};
  PageBanner(expected);
  CountHeader(expected, 1400, 630, "全部新闻网页当前信息数：", 2);
  expected.insert(
      expected.end(),
      {"</DIV></DIV> <br>",
       "<DIV class=container align=center> <DIV style=\"MARGIN-TOP: 2px !important\" class=\"allPosts "
       "allPosts2\">",
       "<DIV class=posts_tit>",
       "<P class=cel_01>&nbsp;</P>",
       lines.at(16),
       "<P class=cel_04>&nbsp;</P> ",
       "<P class=cel_03>&nbsp;</P>",
       "<P class=cel_09>&nbsp; </P>",
       " </DIV><DIV class=posts_list>",
       "<DIV class=contens> <P class=cel_01><img src=\"new2.gif\" border=0></P> <P class=\"cel_02 \">",
       " <A href=\"http://a.com/1\" ",
       "title=\"股票涨http://a.com/1\"  target=_blank><em>股票</em>\"涨\"&nbsp;&nbsp; </A>  ",
       " <SPAN style=\"PADDING-BOTTOM: 0px; PADDING-LEFT: 10px; PADDING-RIGHT: 10px; FONT-SIZE: 12px; "
       "PADDING-TOP: 0px\">",
       "<SPAN class=cel02div>  </SPAN>  [<FONT color=red><B>股票; </B></FONT>  ] <SPAN class=gray>| "
       "</SPAN> <SPAN class=red2> </SPAN> </SPAN></P>",
       "<P class=\"cel_04  cloRed\"><font color=blue>新浪财经</font></P><P class=cel_03>06-14 "
       "12:00</P><P class=cel_09>新闻</P>",
       " </DIV> ",
       "<DIV class=contens> <P class=cel_01>&nbsp;</P> <P class=\"cel_02 \">",
       " <A href=\"http://a.com/2\" ",
       "title=\"帖子http://a.com/2\"  target=_blank>帖子&nbsp;&nbsp; </A>  ",
       " <SPAN style=\"PADDING-BOTTOM: 0px; PADDING-LEFT: 10px; PADDING-RIGHT: 10px; FONT-SIZE: 12px; "
       "PADDING-TOP: 0px\">",
       "<SPAN class=cel02div>  </SPAN>  [<FONT color=red><B>股票; </B></FONT>  ] <SPAN class=gray>| "
       "</SPAN> <SPAN class=red2> </SPAN> </SPAN></P>",
       "<P class=\"cel_04  cloRed\">新浪财经</P><P class=cel_03>06-13 12:00</P><P class=cel_09>论坛</P>",
       " </DIV> ",
       "</DIV></DIV> ",
       "<DIV class=posts_tit>",
       "<P align=center > 第1/1页　<a href=\"FIRST:1\" target=_blank><font color=green>首页</font></a>　<a "
       "href=\"PRIOR:1\" target=_blank><font color=green>上一页</font></a>　<a href=\"NEXT:1\" "
       "target=_blank><font color=green>下一页</font></a>　<a href=\"LAST:1\" target=_blank><font "
       "color=green>尾页</font></a> </P>",
       "<P class=cel_04>&nbsp;</P> ",
       "<P class=cel_03>&nbsp;</P>",
       "<P class=cel_09>&nbsp; </P>",
       " </DIV>",
       "  <br><br> </BODY></HTML>  "});
  // Sizes are checked first so that the indexed loop stays within both vectors.
  ASSERT_EQ(lines.size(), expected.size());
  for (std::size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(lines[i], expected[i]) << i;
  EXPECT_EQ(display_.shown, std::vector<std::string>{AppDir() + "image/ansxx.htm"});
  EXPECT_FALSE(ReadPageBytes("image/ansxx.htm").empty());
}

// A zt=2 row and an unread row both show new2.gif on the first build. Only the unread row is set
// to 1, so the second build shows one marker and the zt=2 row keeps its state.
TEST_F(ForumPageTest, OtherStatesKeepTheMarkerAndStayUnmarked) {
  AddKeyword("股票", AddCategory("财经", 1));
  const auto odd = AddItem({.keyword = "股票", .dtime = Ago(1), .zt = 2});
  const auto unread = AddItem({.keyword = "股票", .dtime = Ago(2)});
  AddItem({.keyword = "股票", .dtime = Ago(3), .zt = 1});
  for (int build = 0; build < 2; ++build) {
    Build();
    EXPECT_EQ(CountOf(Joined(LastPage()), "new2.gif"), build == 0 ? 2 : 1);
  }
  EXPECT_EQ(db_->QueryInt("select zt from newstab where id=?", odd), 2);
  EXPECT_EQ(db_->QueryInt("select zt from newstab where id=?", unread), 1);
}

// Three unread rows at two per page: the first build shows u0 and u1 over 2 pages and marks them
// read, so building page 1 again shows only u2, with 1 page.
TEST_F(ForumPageTest, UnreadOnlyListMovesOnAsItIsRead) {
  settings_.clsnum = 2;
  AddKeyword("股票", AddCategory("财经", 1));
  AddItems({.keyword = "股票", .title = "u", .dtime = Ago(1), .url = "http://a.com/u"}, 3);
  view_.filterClause = SearchFilter{"", {}, true};
  Build();
  EXPECT_EQ(PostUrls(), (std::vector<std::string>{"http://a.com/u0", "http://a.com/u1"}));
  EXPECT_EQ(view_.pageCount, 2);
  Build();
  EXPECT_EQ(PostUrls(), std::vector<std::string>{"http://a.com/u2"});
  EXPECT_EQ(view_.pageCount, 1);
}

// Ten equal-time rows at four per page give 3 pages (4+4+2) on every build, and across them each
// row appears exactly once.
TEST_F(ForumPageTest, PagesSplitEqualTimesWithoutOverlap) {
  settings_.clsnum = 4;
  AddKeyword("股票", AddCategory("财经", 1));
  AddItems({.keyword = "股票", .title = "s", .dtime = Ago(1), .url = "http://a.com/s", .zt = 1}, 10, true);
  std::multiset<std::string> seen;
  for (int page = 1; page <= 3; ++page) {
    Build(page);
    EXPECT_EQ(view_.pageCount, 3);
    for (const auto& url : PostUrls())
      seen.insert(url);
  }
  EXPECT_EQ(seen.size(), 10u);
  EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()).size(), 10u);
  EXPECT_NE(Joined(LastPage()).find(ForumPageBar(3, 3)), std::string::npos);
}

// The % and _ in the name must match literally, so the "...ab" category's post stays out; the
// header shows the name escaped.
TEST_F(ForumPageTest, SubjectIsEscapedAndMatchedLiterally) {
  const std::string name = "O'Neil <script>%_";
  AddKeyword("k1", AddCategory(name, 1));
  AddKeyword("k2", AddCategory("O'Neil <script>ab", 2));
  AddItem({.keyword = "k1", .dtime = Ago(1), .url = "http://a.com/mine"});
  AddItem({.keyword = "k2", .dtime = Ago(1), .url = "http://a.com/theirs"});
  view_.viewKind = ViewState::Category;
  view_.subject = name;
  Build();
  EXPECT_EQ(PostUrls(), std::vector<std::string>{"http://a.com/mine"});
  const std::string page = Joined(LastPage());
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_NE(page.find("O'Neil &lt;script&gt;%_当前新闻网页信息数：<em>1</em>"), std::string::npos);
}

// None of the dangerous fragments reach the page, the javascript: address becomes "#", and the
// post is still listed once.
TEST_F(ForumPageTest, HostileValuesGiveAHarmlessPage) {
  const std::string keyword = "<img src=x onerror=alert(1)>";
  AddKeyword(keyword, AddCategory("财经", 1));
  AddItem({.keyword = keyword,
           .title = "<script>alert(1)</script>脚本\"><svg onload=alert(1)>",
           .dtime = Ago(1),
           .url = "javascript:alert(1)",
           .source = "<iframe src=http://evil>源"});
  Build();
  const std::string page = Joined(LastPage());
  for (const char* bad : {"<script", "javascript:", "<svg", "<iframe", "<img src=x"})
    EXPECT_EQ(page.find(bad), std::string::npos) << bad;
  EXPECT_NE(page.find("<A href=\"#\""), std::string::npos);
  EXPECT_EQ(PostUrls().size(), 1u);
}

// A prior build writes the file; after the view is dropped, the count query throws and the file
// keeps its earlier bytes.
TEST_F(ForumPageTest, CountFailureWritesNothing) {
  Build();
  const std::string before = ReadPageBytes("image/ansxx.htm");
  db_->ExecuteScript("drop view clsnewstab");
  auto env = Environment();
  EXPECT_THROW(BuildForumPage(env), store::DatabaseError);
  EXPECT_EQ(ReadPageBytes("image/ansxx.htm"), before);
}

} // namespace
} // namespace lanshan::pages

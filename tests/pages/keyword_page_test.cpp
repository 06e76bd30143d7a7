/*
 * Tests BuildKeywordPage through PageFixture. Each test adds categories, keywords and items to the
 * fixture's database, sets the view, builds the page for one keyword and reads the last page the
 * display received. The page must start with the shared head, banner and count header and end with
 * the page bar and closing, with the items split into a news section and a web section. The tests
 * also pin how the view is left afterwards, how filters and names are matched and escaped, and
 * what happens for a keyword with no record, a disabled keyword and the forum layout.
 */
#include "core/pages/keyword_page.h"

#include "core/pages/page_lines.h"
#include "core/pages/paging.h"
#include "page_fixture.h"

namespace lanshan::pages {
namespace {

using testing::NewItem;

class KeywordPageTest : public testing::PageFixture {
protected:
  // Fails the test at once if the build handed no page to the display, before any test reads
  // LastPage().
  void Build(const std::string& keyword, int pageNo = 1) {
    view_.pageNo = pageNo;
    auto env = Environment();
    BuildKeywordPage(env, keyword);
    ASSERT_FALSE(display_.snapshots.empty());
  }
  // Registers 股票 under one category; without a keyword record no section is written, as the orphan
  // test shows.
  void OneKeyword() { AddKeyword("股票", AddCategory("财经", 1)); }
};

TEST_F(KeywordPageTest, PageHasTheKeywordFragments) {
  OneKeyword();
  // One unread news item and one read blog item, both userdefine, so each layout shows its source
  // in the blue font.
  AddItem({.keyword = "股票", .dtime = Ago(1), .url = "http://a.com/1", .userdefine = true});
  AddItem({.keyword = "股票",
           .title = "帖子",
           .dtime = Ago(1),
           .newstype = "博客",
           .url = "http://a.com/2",
           .zt = 1,
           .userdefine = true});
  Build("股票");
  const PageLines& lines = LastPage();
  // The expected opening is built from the same helpers with a count of two items, and the page
  // must begin with exactly these lines.
  PageLines head;
  PageHead(head, "<META content=\"text/html; charset=gbk\";   http-equiv=Content-Type>");
  PageBanner(head);
  CountHeader(head, 1400, 430, "股票当前新闻网页信息数：", 2);
  CountHeaderEnd(head);
  ASSERT_GT(lines.size(), head.size());
  EXPECT_TRUE(std::equal(head.begin(), head.end(), lines.begin()));
  const std::string page = Joined(lines);
  // The newlines inside these expectations mark where Joined separates the page lines, so
  // ItemLine's two lines appear as one text.
  for (const char* line : {
           "<H3>股票--新闻</H3> \n",
           "\n<H3>股票--网页</H3>\n",
           "<LI><img border=0 src=new2.gif><A href=\"http://a.com/1\" title=\"标题http://a.com/1\" \n"
           "target=_blank>标题&nbsp;&nbsp;<font color=blue>新浪财</font>&nbsp;&nbsp;06-14 12:00</A></LI> \n",
           " <LI><A href=\"http://a.com/2\" title=\"帖子http://a.com/2\" \n"
           " target=_blank>帖子&nbsp;&nbsp;<font color=blue>新浪财经</font></A>&nbsp;<a href=\"#\">06-14 "
           "12:00</a></LI>\n",
           "<tr><td height=\"18\" background=\"layout_line3.gif\" "
           "style=\"background-repeat:repeat-x\">&nbsp;</td>\n",
       })
    EXPECT_NE(page.find(line), std::string::npos) << line;
  // No KEYWORD: link appears anywhere on a keyword page.
  EXPECT_EQ(page.find("KEYWORD:"), std::string::npos);
  // With both items on one page, the page ends with the bar for page 1 of 1 followed by the
  // closing that comes after a bar.
  PageLines ending{PageBar(1, 1)};
  PageClosingAfterBar(ending);
  EXPECT_TRUE(std::equal(ending.rbegin(), ending.rend(), lines.rbegin()));
  // The build leaves the view on this keyword, with the history cursor back at -1.
  EXPECT_EQ(view_.viewKind, ViewState::Keyword);
  EXPECT_EQ(view_.subject, "股票");
  EXPECT_EQ(view_.historyCursor, -1);
}

// With the unread-only filter no paging links are written, the read item is left out, and the page
// ends with the plain closing. Afterwards no row in newstab is left with zt=0.
TEST_F(KeywordPageTest, UnreadOnlyFilterHasNoPageBar) {
  OneKeyword();
  AddItem({.keyword = "股票", .title = "unread", .dtime = Ago(1)});
  AddItem({.keyword = "股票", .title = "read", .dtime = Ago(1), .zt = 1});
  view_.filterClause = SearchFilter{"", {}, true};
  Build("股票");
  const PageLines& lines = LastPage();
  const std::string page = Joined(lines);
  EXPECT_EQ(page.find("FIRST:1"), std::string::npos);
  EXPECT_EQ(page.find(">read"), std::string::npos);
  EXPECT_NE(page.find(">unread"), std::string::npos);
  PageLines ending;
  PageClosing(ending);
  EXPECT_TRUE(std::equal(ending.rbegin(), ending.rend(), lines.rbegin()));
  EXPECT_EQ(db_->QueryInt("select count(*) from newstab where zt=0"), 0);
}

TEST_F(KeywordPageTest, FilterValuesAreBound) {
  OneKeyword();
  AddItem({.keyword = "股票", .title = "wanted", .dtime = Ago(1), .source = "O'Brien %_"});
  AddItem({.keyword = "股票", .title = "other", .dtime = Ago(1), .newstype = "论坛", .source = "OXBrien ab"});
  // The value, with its quote and its % and _ characters, is passed to instr as a bound parameter,
  // so it is matched as plain text.
  view_.filterClause = SearchFilter{" and instr(source, ?)<>0", {"O'Brien %_"}, false};
  Build("股票");
  const std::string page = Joined(LastPage());
  EXPECT_NE(page.find("wanted"), std::string::npos);
  EXPECT_EQ(page.find("other"), std::string::npos);
  EXPECT_NE(page.find("<em>2</em> 条"), std::string::npos); // the header ignores the filter
}

// The name holds a quote, markup and the % and _ characters. It must pick only its own items, not
// those of a name it would match as a pattern, and it must appear escaped in both the heading and
// the count.
TEST_F(KeywordPageTest, NamesMatchLiterallyAndAreEscaped) {
  const auto clsid = AddCategory("财经", 1);
  const std::string name = "it's <script>%_";
  AddKeyword(name, clsid);
  AddKeyword("it's <script>ab", clsid);
  AddItem({.keyword = name, .title = "mine", .dtime = Ago(1)});
  AddItem({.keyword = "it's <script>ab", .title = "theirs", .dtime = Ago(1)});
  Build(name);
  const std::string page = Joined(LastPage());
  EXPECT_NE(page.find("mine"), std::string::npos);
  EXPECT_EQ(page.find("theirs"), std::string::npos);
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_NE(page.find("<H3>it's &lt;script&gt;%_--新闻</H3> "), std::string::npos);
  EXPECT_NE(page.find("it's &lt;script&gt;%_当前新闻网页信息数：<em>1</em>"), std::string::npos);
}

// No keyword row exists, so no section is written and pageCount keeps the value it had, while the
// header still counts the orphan item.
TEST_F(KeywordPageTest, KeywordWithoutRecordGivesAnEmptyPage) {
  AddItem({.keyword = "孤儿", .title = "orphan", .dtime = Ago(1)});
  view_.pageCount = 6;
  Build("孤儿");
  const std::string page = Joined(LastPage());
  EXPECT_EQ(page.find("<H3>"), std::string::npos);
  EXPECT_EQ(view_.pageCount, 6);
  EXPECT_NE(page.find("孤儿当前新闻网页信息数：<em>1</em>"), std::string::npos);
}

// A keyword added as disabled still lists its items.
TEST_F(KeywordPageTest, DisabledKeywordStillHasItsPage) {
  AddKeyword("停用", AddCategory("财经", 1), false);
  AddItem({.keyword = "停用", .title = "listed", .dtime = Ago(1)});
  Build("停用");
  EXPECT_NE(Joined(LastPage()).find("listed"), std::string::npos);
}

// In the forum layout the build shows the app's image/ansxx.htm file, still records a page with
// the count header, and leaves the view on the keyword.
TEST_F(KeywordPageTest, ForumStyleHandsOverWithTheKeywordView) {
  OneKeyword();
  view_.forumStyle = true;
  Build("股票");
  EXPECT_EQ(display_.shown, std::vector<std::string>{AppDir() + "image/ansxx.htm"});
  EXPECT_EQ(view_.viewKind, ViewState::Keyword);
  EXPECT_NE(Joined(LastPage()).find("股票当前新闻网页信息数："), std::string::npos);
}

} // namespace
} // namespace lanshan::pages

#include "core/pages/weibo_page.h"

#include "core/pages/paging.h"
#include "page_fixture.h"

#include <algorithm>
#include <fstream>

namespace lanshan::pages {
namespace {

// One microblog row: source is the author shown after the marker, nrzy the body text, and zt 0
// leaves it unread.
struct Weibo {
  std::string keyword;
  std::string dtime;
  std::string source = "作者";
  std::string nrzy = "微博正文";
  int zt = 0;
};

class WeiboPageTest : public testing::PageFixture {
protected:
  // Runs after the base SetUp so dir_ is ready, and writes the image host that every build reads
  // from news.ini.
  void SetUp() override {
    PageFixture::SetUp();
    std::ofstream(dir_ / "news.ini") << "[hosts]\nbaidu=http://127.0.0.1:9\n";
  }

  std::int64_t AddWeibo(const Weibo& item) {
    db_->Execute(
        "insert into newstab(keyword, title, bt, dtime, nrzy, url, source, zt, newstype, userdefine) "
        "values(?, '', '', ?, ?, 'http://weibo.example.com/1', ?, ?, '微博', 0)",
        item.keyword, item.dtime, item.nrzy, item.source, item.zt);
    return db_->LastInsertId();
  }

  // Fails the test if the display went anywhere but weibo.htm, then returns the last rendered
  // page.
  PageLines Shown() {
    EXPECT_EQ(display_.shown.back(), AppDir() + "image/weibo.htm");
    return display_.snapshots.back();
  }
  // Each builder's returned flags are stored in panels_ for the panel checks that follow.
  PageLines Portal() {
    auto env = Environment();
    panels_ = BuildWeiboPortal(env);
    return Shown();
  }
  PageLines Category(const std::string& cls) {
    auto env = Environment();
    panels_ = BuildWeiboCategoryPage(env, cls);
    return Shown();
  }
  PageLines Keyword(const std::string& keyword) {
    auto env = Environment();
    panels_ = BuildWeiboKeywordPage(env, keyword);
    return Shown();
  }

  static std::string Joined(const PageLines& lines) {
    std::string all;
    for (const auto& line : lines)
      all += line + "\n";
    return all;
  }
  // Every item starts with a line beginning <LI, so these lines give the items in page order with
  // their marker or id and author.
  static std::vector<std::string> ItemFirstLines(const PageLines& lines) {
    std::vector<std::string> items;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(items),
                 [](const std::string& line) { return line.starts_with("<LI"); });
    return items;
  }
  // Returns lines.size() when the line is absent, which the tests use as the not-found value.
  static std::size_t IndexOf(const PageLines& lines, const std::string& line) {
    return static_cast<std::size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
  }
  static int CountOf(const PageLines& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }

  WeiboPanels panels_;
};

TEST_F(WeiboPageTest, PortalHeadAndClosingCarryTheMicroblogScripts) {
  const PageLines lines = Portal();
  ASSERT_GT(lines.size(), 16u);
  const PageLines head(lines.begin() + 7, lines.begin() + 15);
  EXPECT_EQ(head, (PageLines{" <LINK rel=stylesheet ", "type=text/css href=\"base.css\"><LINK rel=stylesheet",
                             "type=text/css href=\"frame.css\">                 ", " <LINK rel=stylesheet ",
                             "type=text/css href=\"weibo.css\">",
                             "<META name=GENERATOR content=\"MSHTML 8.00.6001.23507\">",
                             "<SCRIPT src=\"weibotop.js\"></SCRIPT>", "</HEAD><BODY>"}));
  EXPECT_EQ(CountOf(lines, "<META name=keywords"), 1);
  EXPECT_EQ(lines[2], kPortalMetaLine);
  const PageLines closing(lines.end() - 11, lines.end());
  EXPECT_EQ(
      closing,
      (PageLines{" <DIV class=clear></DIV>  ", "<DIV id=webpage_content7> ", "<DIV class=col_main> ",
                 "<DIV class=pl_lanmu3><SPAN><img src=\"x_title1.gif\" width=\"100%\" height=\"7\">"
                 "</SPAN> </DIV> ",
                 "<DIV class=col_main></DIV> ", "</DIV></DIV></DIV> ", "<SCRIPT src=\"weibo3.js\"></SCRIPT>",
                 "<SCRIPT src=\"weibo4.js\"></SCRIPT>", "<SCRIPT src=\"weibo.js\"></SCRIPT>",
                 "<SCRIPT src=\"weibo2.js\"></SCRIPT>", "</BODY></HTML> "}));
  EXPECT_NE(Joined(lines).find("微博话题当前信息数：<em>0</em> 条"), std::string::npos);
  EXPECT_TRUE(panels_.searchPanelFollowsCheckBox);
  EXPECT_TRUE(panels_.hideNavigator);
  EXPECT_FALSE(panels_.setPageLabel);
}

// Three categories fill two columns: 甲 and 乙 share a row, and 丙 starts a row alone with an empty
// list closed before the clear div. The 丙 heading has a space before the more link, while the 乙
// heading has none.
TEST_F(WeiboPageTest, OddCategoryCountLeavesTheLastRowWithALeftColumnOnly) {
  int iord = 0;
  for (const char* name : {"甲", "乙", "丙"})
    AddKeyword(std::string(name) + "词", AddCategory(name, ++iord));
  const PageLines lines = Portal();
  const std::string more = "<a href=\"CLASS:丙\" target=\"_blank\"><img src=\"more.gif\" border=0  "
                           "style=\"position:absolute;bottom:5px;right:15px\"> </a>";
  const std::size_t last = IndexOf(lines, "<H3>丙--微博</H3> " + more);
  ASSERT_LT(last, lines.size());
  EXPECT_EQ(PageLines(lines.begin() + static_cast<std::ptrdiff_t>(last) + 1,
                      lines.begin() + static_cast<std::ptrdiff_t>(last) + 7),
            (PageLines{"</DIV> ", "<DIV class=blank10></DIV>", "<DIV class=\"list fontgray font12\"> ",
                       "<UL>  ", "  </UL></DIV></DIV></DIV> ", " <DIV class=clear></DIV>  "}));
  EXPECT_EQ(CountOf(lines, "<DIV class=col_middle>"), 1);
  EXPECT_EQ(CountOf(lines, "<UL> <OL id=weibo class=holder>"), 1);
  EXPECT_EQ(CountOf(lines, "</tr></table> "), 1);
  EXPECT_NE(IndexOf(lines, "<H3>乙--微博</H3><a href=\"CLASS:乙\" target=\"_blank\"><img src=\"more.gif\" "
                           "border=0  style=\"position:absolute;bottom:5px;right:15px\"> </a>"),
            lines.size());
}

// clshomenum 4 caps each category at four items. Ids run across the whole portal from 1, so the
// right column starts at 5, and an unread item shows new2.gif in place of its id. The right
// column's body line ends with an extra space. The caption count of 8 includes the Ago(20) row,
// which is not shown and stays unread, but not the news row.
TEST_F(WeiboPageTest, PortalNumbersReadItemsAndMarksUnreadOnesRead) {
  settings_.clshomenum = 4;
  const auto left = AddCategory("左", 1);
  const auto right = AddCategory("右", 2);
  AddKeyword("左词", left);
  AddKeyword("右词", right);
  for (int i = 0; i < 4; ++i)
    AddWeibo(
        {.keyword = "左词", .dtime = Ago(1, i), .source = "左" + std::to_string(i), .zt = i == 1 ? 0 : 1});
  for (int i = 0; i < 3; ++i)
    AddWeibo({.keyword = "右词", .dtime = Ago(1, i), .source = "右" + std::to_string(i), .zt = 1});
  const auto old = AddWeibo({.keyword = "左词", .dtime = Ago(20), .source = "过期"});
  AddItem({.keyword = "左词", .title = "新闻不在这里", .dtime = Ago(1)});

  const PageLines lines = Portal();
  EXPECT_EQ(ItemFirstLines(lines),
            (std::vector<std::string>{"<LI id=\"1\"> 左0", "<LI><img border=0 src=new2.gif> 左1",
                                      "<LI id=\"3\"> 左2", "<LI id=\"4\"> 左3", "<LI id=\"5\"> 右0",
                                      "<LI id=\"6\"> 右1", "<LI id=\"7\"> 右2"}));
  const std::size_t first = IndexOf(lines, "<LI id=\"1\"> 左0");
  EXPECT_EQ(lines[first + 1],
            "&nbsp;&nbsp; <br>微博正文&nbsp;&nbsp;&nbsp;" + Ago(1).substr(5, 11) + " </LI><br><br>");
  const std::size_t middle = IndexOf(lines, "<LI id=\"5\"> 右0");
  EXPECT_EQ(lines[middle + 1],
            "&nbsp;&nbsp; <br>微博正文&nbsp;&nbsp;&nbsp;" + Ago(1).substr(5, 11) + " </LI><br><br> ");
  EXPECT_EQ(db_->QueryInt("select count(1) from newstab where zt=0"), 2); // the old one and the news item
  EXPECT_EQ(db_->QueryInt("select zt from newstab where id=?", old), 0);
  EXPECT_EQ(Joined(lines).find("新闻不在这里"), std::string::npos);
  EXPECT_NE(Joined(lines).find("微博话题当前信息数：<em>8</em> 条"), std::string::npos);
  EXPECT_EQ(view_.viewKind, ViewState::Portal);
  EXPECT_TRUE(view_.subject.empty());
}

// The count follows edits: the deleted row goes, the row switched to news drops out, and the news
// row switched to 微博 joins, giving 3 - 1 - 1 + 1 = 2.
TEST_F(WeiboPageTest, PortalCountFollowsInsertsDeletesAndKindChanges) {
  const auto gone = AddWeibo({.keyword = "k", .dtime = Ago(100)});
  const auto changed = AddWeibo({.keyword = "k", .dtime = Ago(1)});
  AddWeibo({.keyword = "k", .dtime = Ago(1)});
  const auto news = AddItem({.keyword = "k", .dtime = Ago(1)});
  db_->Execute("delete from newstab where id=?", gone);
  db_->Execute("update newstab set newstype='新闻' where id=?", changed);
  db_->Execute("update newstab set newstype='微博' where id=?", news);
  EXPECT_NE(Joined(Portal()).find("微博话题当前信息数：<em>2</em> 条"), std::string::npos);
  EXPECT_EQ(db_->QueryInt("select count(1) from newstab where newstype='微博'"), 2);
}

// The author keeps harmless tags like <b> but loses event attributes and scripts. In the body the
// relative image is joined to the ini host, and the later image gets the click-to-enlarge tag with
// onerror removed.
TEST_F(WeiboPageTest, TextsPassTheImageRewriteAndTheSanitizer) {
  AddKeyword("词", AddCategory("类", 1));
  AddWeibo({.keyword = "词",
            .dtime = Ago(1),
            .source = "<b onclick=x>作者</b><script>s()</script>",
            .nrzy = "<IMG src=\"/a.jpg\">看<img src=\"http://x.org/b.jpg\" onerror=e()>"});
  const std::string page = Joined(Portal());
  EXPECT_NE(page.find("<LI><img border=0 src=new2.gif> <b>作者</b>\n"), std::string::npos);
  EXPECT_NE(
      page.find("<br><img src=\"http://127.0.0.1:9/a.jpg\">看<IMG  onclick =\"window.open(this.src);\"  "
                "title=\"点击看大图\" src=\"http://x.org/b.jpg\">&nbsp;"),
      std::string::npos);
  EXPECT_EQ(page.find("script"), std::string::npos);
  EXPECT_EQ(page.find("onerror"), std::string::npos);
}

// groupByKeyword lays out the valid keywords in pairs and hides the disabled keyword, yet the
// category total still counts its row. No page bar is written and the navigator is hidden.
TEST_F(WeiboPageTest, GroupedCategoryPairsValidKeywords) {
  view_.groupByKeyword = true;
  const auto clsid = AddCategory("类", 1);
  AddKeyword("一", clsid);
  AddKeyword("二", clsid);
  AddKeyword("三", clsid);
  db_->Execute("insert into keystrings(keyword, clsid, isvalid, source) values('停用', ?, 0, '全部')", clsid);
  AddWeibo({.keyword = "一", .dtime = Ago(1), .source = "甲", .zt = 1});
  AddWeibo({.keyword = "停用", .dtime = Ago(1), .source = "停用者"});
  const PageLines lines = Category("类");
  const std::string page = Joined(lines);
  // Newest keyword first: 三 and 二 share a row, 一 stands alone.
  EXPECT_LT(page.find("<H3>三--微博</H3><a href=\"KEYWORD:三\""),
            page.find("<H3>二--微博</H3><a href=\"KEYWORD:二\""));
  const std::size_t last = IndexOf(lines, "<LI> 甲");
  ASSERT_LT(last, lines.size());
  // The grouped form puts the space after <br>, unlike the portal form, and the lone last keyword
  // ends its row with the table separator.
  EXPECT_EQ(lines[last + 1],
            "&nbsp;&nbsp;<br> 微博正文&nbsp;&nbsp;&nbsp;" + Ago(1).substr(5, 11) + " </LI><br><br> ");
  EXPECT_EQ(PageLines(lines.begin() + static_cast<std::ptrdiff_t>(last) + 2,
                      lines.begin() + static_cast<std::ptrdiff_t>(last) + 7),
            (PageLines{" </UL></DIV></DIV></DIV> ", " <table width=\"1000\" align=\"center\">",
                       "<tr><td height=\"18\" background=\"image/layout_line3.gif\" "
                       "style=\"background-repeat:repeat-x\">&nbsp;</td>",
                       "</tr></table> ", " <DIV class=clear></DIV>  "}));
  EXPECT_EQ(page.find("停用"), std::string::npos);
  EXPECT_EQ(CountOf(lines, "</tr></table> "), 2);
  EXPECT_EQ(CountOf(lines, "<META name=keywords"), 2);
  EXPECT_NE(page.find("类当前微博信息数：<em>2</em> 条"), std::string::npos); // the disabled keyword counts
  EXPECT_EQ(page.find("第<font color=red>"), std::string::npos);
  EXPECT_TRUE(panels_.hideNavigator);
  EXPECT_EQ(view_.viewKind, ViewState::Category);
  EXPECT_EQ(view_.subject, "类");
}

// Without grouping, the category lists its keywords' rows two per page; page 2 holds s2 and s3,
// and five rows give 3 pages. This view sets the page label and keeps the navigator.
TEST_F(WeiboPageTest, PagedCategoryListsItsMicroblogsNewestFirst) {
  settings_.clsnum = 2;
  view_.pageNo = 2;
  const auto clsid = AddCategory("类", 1);
  AddKeyword("一", clsid);
  AddKeyword("二", clsid);
  for (int i = 0; i < 5; ++i)
    AddWeibo(
        {.keyword = i % 2 ? "一" : "二", .dtime = Ago(1, i), .source = "s" + std::to_string(i), .zt = 1});
  const PageLines lines = Category("类");
  EXPECT_EQ(ItemFirstLines(lines), (std::vector<std::string>{"<LI> s2", "<LI> s3"}));
  EXPECT_EQ(view_.pageCount, 3);
  EXPECT_NE(IndexOf(lines, "<H3>类--微博</H3>"), lines.size());
  EXPECT_NE(IndexOf(lines, PageBar(2, 3)), lines.size());
  EXPECT_EQ(CountOf(lines, " <DIV class=clear></DIV>  "), 0);
  EXPECT_TRUE(panels_.setPageLabel);
  EXPECT_FALSE(panels_.hideNavigator);
}

// Page 3 of 2 comes back empty and steps pageNo back to 2 without marking anything read. The next
// build at page 2 shows s2 and s3 as unread and then marks them, leaving 2 unread.
TEST_F(WeiboPageTest, KeywordPagePastTheEndIsEmptyAndStepsBack) {
  settings_.clsnum = 2;
  AddKeyword("词", AddCategory("类", 1));
  for (int i = 0; i < 4; ++i)
    AddWeibo({.keyword = "词", .dtime = Ago(1, i), .source = "s" + std::to_string(i)});
  view_.pageNo = 3;
  const PageLines lines = Keyword("词");
  EXPECT_TRUE(ItemFirstLines(lines).empty());
  EXPECT_EQ(view_.pageNo, 2);
  EXPECT_EQ(view_.pageCount, 2);
  EXPECT_NE(IndexOf(lines, PageBar(2, 2)), lines.size());
  EXPECT_EQ(db_->QueryInt("select count(1) from newstab where zt=0"), 4);

  const PageLines second = Keyword("词");
  EXPECT_EQ(ItemFirstLines(second), (std::vector<std::string>{"<LI><img border=0 src=new2.gif> s2",
                                                              "<LI><img border=0 src=new2.gif> s3"}));
  EXPECT_EQ(view_.pageNo, 2);
  EXPECT_EQ(db_->QueryInt("select count(1) from newstab where zt=0"), 2);
  EXPECT_EQ(view_.viewKind, ViewState::Keyword);
  EXPECT_TRUE(panels_.searchPanelFollowsCheckBox);
}

// With unreadOnly only unread rows are listed and no page bar (no FIRST:1 link) is written, so the
// clear div is followed directly by the content block. The caption still counts both rows.
TEST_F(WeiboPageTest, KeywordPageUnreadFilterListsUnreadOnlyWithoutPageBar) {
  AddKeyword("词", AddCategory("类", 1));
  AddWeibo({.keyword = "词", .dtime = Ago(1), .source = "新的"});
  AddWeibo({.keyword = "词", .dtime = Ago(1), .source = "读过", .zt = 1});
  view_.filterClause.unreadOnly = true;
  const PageLines lines = Keyword("词");
  EXPECT_EQ(ItemFirstLines(lines), (std::vector<std::string>{"<LI><img border=0 src=new2.gif> 新的"}));
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) { return line.find("FIRST:1") != std::string::npos; }),
            0);
  const std::size_t clear = IndexOf(lines, " <DIV class=clear></DIV>  ");
  ASSERT_LT(clear, lines.size());
  EXPECT_EQ(lines[clear + 1], "<DIV id=webpage_content7> ");
  EXPECT_NE(Joined(lines).find("词当前微博信息数：<em>2</em> 条"), std::string::npos);
}

// Filter values are bound as parameters, so the quote, % and _ match literally on both the keyword
// page and the portal.
TEST_F(WeiboPageTest, FilterValuesAreBound) {
  AddKeyword("词", AddCategory("类", 1));
  AddWeibo({.keyword = "词", .dtime = Ago(1), .source = "O'Brien %_", .nrzy = "wanted"});
  AddWeibo({.keyword = "词", .dtime = Ago(1), .source = "其他", .nrzy = "other"});
  view_.filterClause = SearchFilter{" and instr(source, ?)<>0", {"'Brien %"}, false};
  for (const PageLines& lines : {Keyword("词"), Portal()}) {
    const std::string page = Joined(lines);
    EXPECT_NE(page.find("wanted"), std::string::npos);
    EXPECT_EQ(page.find("other"), std::string::npos);
  }
}

// The keyword page matches the name exactly and leaves out the longer name. The heading and
// caption escape < and >, and the grouped category's KEYWORD link also escapes the quote as &#39;.
// The ungrouped category lists both rows because both keywords belong to it.
TEST_F(WeiboPageTest, NamesMatchLiterallyAndAreEscaped) {
  const std::string name = "a'b<script>%";
  const auto clsid = AddCategory(name, 1);
  AddKeyword(name, clsid);
  AddKeyword("a'b<script>xyz", clsid);
  AddWeibo({.keyword = name, .dtime = Ago(1), .nrzy = "mine"});
  AddWeibo({.keyword = "a'b<script>xyz", .dtime = Ago(1), .nrzy = "like-match"});
  settings_.clsnum = 10;
  const std::string keywordPage = Joined(Keyword(name));
  EXPECT_NE(keywordPage.find("mine"), std::string::npos);
  EXPECT_EQ(keywordPage.find("like-match"), std::string::npos);
  EXPECT_NE(keywordPage.find("<H3>a'b&lt;script&gt;%--微博</H3> "), std::string::npos);
  EXPECT_NE(keywordPage.find("a'b&lt;script&gt;%当前微博信息数：<em>1</em> 条"), std::string::npos);
  EXPECT_EQ(keywordPage.find("<script>"), std::string::npos);

  view_.groupByKeyword = true;
  const std::string grouped = Joined(Category(name));
  EXPECT_NE(grouped.find("href=\"KEYWORD:a&#39;b&lt;script&gt;%\""), std::string::npos);
  EXPECT_EQ(grouped.find("<script>"), std::string::npos);
  view_.groupByKeyword = false;
  const std::string paged = Joined(Category(name));
  EXPECT_NE(paged.find("mine"), std::string::npos);
  EXPECT_NE(paged.find("like-match"), std::string::npos);
  EXPECT_EQ(paged.find("<script>"), std::string::npos);
}

// An unknown keyword gives no items and no left column but still a page 1 of 1 bar.
TEST_F(WeiboPageTest, UnknownKeywordGivesAnEmptyPage) {
  const PageLines lines = Keyword("没有");
  EXPECT_TRUE(ItemFirstLines(lines).empty());
  EXPECT_EQ(IndexOf(lines, "<DIV class=col_left> "), lines.size());
  EXPECT_NE(IndexOf(lines, PageBar(1, 1)), lines.size());
}

} // namespace
} // namespace lanshan::pages

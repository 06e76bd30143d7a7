/*
 * Tests BuildSubscriptionPage against a database seeded by helper inserts into OrderTop, OrderPage
 * (pages linked to an OrderTop row by topid) and blogstab (items linked to a page by keyid). Each
 * Build sets the view kind and subject, runs the builder, checks that order.htm was shown and
 * returns the lines handed to the display. The tests cover empty categories, marking shown rows
 * read, newest-first paging, literal and escaped names, removal of unsafe web values, search
 * filters, and counts that follow inserts, deletes and moved rows.
 */
#include "core/pages/subscription_page.h"

#include "core/pages/paging.h"
#include "page_fixture.h"

#include <algorithm>

namespace lanshan::pages {
namespace {

// Defaults for one blogstab row. page is written to keyid and must be an OrderPage id for the row
// to belong to a page; zt 0 is the unread state that Unread() counts.
struct Subscribed {
  std::int64_t page = 0;
  std::string title = "订阅标题";
  std::string dtime;
  int zt = 0;
  std::string source = "来源";
  std::string url = "http://site.example.com/a.html";
};

class SubscriptionPageTest : public testing::PageFixture {
protected:
  // Each helper returns the new row id so the next insert can link to it.
  std::int64_t AddTop(const std::string& name) {
    db_->Execute("insert into OrderTop(TopName, iord) values(?, 1)", name);
    return db_->LastInsertId();
  }
  std::int64_t AddPage(const std::string& name, std::int64_t top) {
    db_->Execute(
        "insert into OrderPage(webname, website, topid, isvalid) values(?, 'http://site.example.com/', ?, 1)",
        name, top);
    return db_->LastInsertId();
  }
  std::int64_t AddSubscribed(const Subscribed& item) {
    db_->Execute("insert into blogstab(keyid, title, dtime, url, source, zt) values(?, ?, ?, ?, ?, ?)",
                 item.page, item.title, item.dtime, item.url, item.source, item.zt);
    return db_->LastInsertId();
  }

  // Fails the test if the builder displayed any file other than order.htm, then returns the last
  // rendered page; call it once per build.
  PageLines Build(int kind, const std::string& subject = {}) {
    view_.viewKind = kind;
    view_.subject = subject;
    auto env = Environment();
    BuildSubscriptionPage(env);
    EXPECT_EQ(display_.shown.back(), AppDir() + "image/order.htm");
    return display_.snapshots.back();
  }

  static std::string Joined(const PageLines& lines) {
    std::string all;
    for (const auto& line : lines)
      all += line + "\n";
    return all;
  }
  static bool Has(const PageLines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  // Counts unread rows across the whole table, not only those of the view just built.
  std::int64_t Unread() { return db_->QueryInt("select count(1) from blogstab where zt=0"); }
};

// An item under another category must not leak into this one. A stale pageCount of 7 is reset to
// 1, the bar reads page 1 of 1, no item block is written, and the closing line comes last.
TEST_F(SubscriptionPageTest, CategoryWithoutItemsShowsPageOneOfOne) {
  AddPage("空页", AddTop("空类"));
  AddSubscribed({.page = AddPage("别的页", AddTop("别的类")), .dtime = Ago(1)});
  view_.pageCount = 7;
  const PageLines lines = Build(ViewState::SubscriptionCategory, "空类");
  EXPECT_EQ(view_.pageCount, 1);
  EXPECT_NE(Joined(lines).find(">空类当前订阅新闻：<em>0</em> 条</div>"), std::string::npos);
  EXPECT_TRUE(Has(lines, ForumPageBar(1, 1)));
  EXPECT_FALSE(Joined(lines).find("<DIV class=contens>") != std::string::npos);
  EXPECT_TRUE(Has(lines,
                  "<P  align=left><B>　 <span style=\"vertical-align:middle;\"><img src=\"folderopen.png\" "
                  "border=0></span><font color=red>空类</font> </B></P>"));
  EXPECT_EQ(lines.back(), "  <br><br> </BODY></HTML>  ");
}

// The first build shows the unread row with the new2.gif marker and marks it read in the database,
// so a second build of the same view shows no marker at all.
TEST_F(SubscriptionPageTest, ShowingMarksTheRowsRead) {
  const auto page = AddPage("页", AddTop("类"));
  const auto unread = AddSubscribed({.page = page, .title = "<em>新</em>的", .dtime = Ago(1)});
  AddSubscribed({.page = page, .title = "旧的", .dtime = Ago(2), .zt = 1});
  const PageLines lines = Build(ViewState::AllSubscriptions);
  EXPECT_EQ(Unread(), 0);
  EXPECT_EQ(db_->QueryInt("select zt from blogstab where id=?", unread), 1);
  const std::string first = Joined(lines);
  EXPECT_NE(first.find("全部订阅新闻：<em>2</em> 条"), std::string::npos);
  EXPECT_NE(first.find("<font color=red>全部订阅信息</font>"), std::string::npos);
  const auto start = std::find(lines.begin(), lines.end(),
                               "<DIV class=contens> <P class=cel_01><img src=\"new2.gif\" border=0></P> "
                               "<P class=\"cel_02 \">");
  ASSERT_NE(start, lines.end());
  // The six lines after the item start: the title keeps inline markup like <em>, the hover title
  // drops tags and appends the url, and the date is characters 5 to 15 of the stored time followed
  // by the category name.
  EXPECT_EQ(
      PageLines(start + 1, start + 7),
      (PageLines{
          " <span style=\"vertical-align:middle;\"><img src=\"tridot.gif\" border=0></span>"
          "<A href=\"http://site.example.com/a.html\" ",
          "title=\"新的http://site.example.com/a.html\"  target=_blank><em>新</em>的&nbsp;&nbsp; </A>   ",
          " <SPAN style=\"PADDING-BOTTOM: 0px; PADDING-LEFT: 10px; PADDING-RIGHT: 10px; FONT-SIZE: "
          "12px; PADDING-TOP: 0px\">",
          "<SPAN class=cel02div>  </SPAN>   <SPAN class=gray> </SPAN> <SPAN class=red2> </SPAN> "
          "</SPAN></P>",
          "<P class=\"cel_04  cloRed\"><a href=\"http://site.example.com/\" target=_blank>来源</a></P>"
          "<P class=cel_03>" +
              Ago(1).substr(5, 11) + "</P><P class=cel_09>类</P>",
          " </DIV> "}));
  // An already read row gets &nbsp; in place of the marker.
  EXPECT_TRUE(Has(lines, "<DIV class=contens>  <P class=cel_01>&nbsp;</P> <P class=\"cel_02 \">"));
  EXPECT_EQ(Joined(Build(ViewState::AllSubscriptions)).find("new2.gif"), std::string::npos);
}

// With clsnum 2 and five rows, page 2 holds the third and fourth newest (t2 then t1), and the
// count is 5 / 2 rounded up = 3 pages. Only the two rows shown are marked read, leaving 3 unread.
TEST_F(SubscriptionPageTest, PagesAreNewestFirstWithoutOverlap) {
  settings_.clsnum = 2;
  const auto page = AddPage("页", AddTop("类"));
  for (int i = 0; i < 5; ++i)
    AddSubscribed({.page = page, .title = "t" + std::to_string(i), .dtime = Ago(1)});
  view_.pageNo = 2;
  const std::string second = Joined(Build(ViewState::SubscribedPage, "页"));
  // Equal times: the higher id first.
  EXPECT_LT(second.find(">t2&nbsp;"), second.find(">t1&nbsp;"));
  EXPECT_EQ(second.find(">t3&nbsp;"), std::string::npos);
  EXPECT_EQ(second.find(">t0&nbsp;"), std::string::npos);
  EXPECT_EQ(view_.pageCount, 3);
  EXPECT_NE(second.find(ForumPageBar(2, 3)), std::string::npos);
  EXPECT_EQ(Unread(), 3);
}

// The subject is matched as a whole string, so the quote and % act neither as SQL nor as a LIKE
// pattern and a longer name with the same prefix is left out. The caption escapes < and > but
// keeps the quote.
TEST_F(SubscriptionPageTest, NamesMatchLiterallyAndAreEscaped) {
  const std::string name = "O'Neil <script>%";
  const auto page = AddPage(name, AddTop("类"));
  AddSubscribed({.page = page, .title = "mine", .dtime = Ago(1)});
  AddSubscribed(
      {.page = AddPage("O'Neil <script>xyz", AddTop("类2")), .title = "like-match", .dtime = Ago(1)});
  const std::string text = Joined(Build(ViewState::SubscribedPage, name));
  EXPECT_NE(text.find("mine"), std::string::npos);
  EXPECT_EQ(text.find("like-match"), std::string::npos);
  EXPECT_NE(text.find("O'Neil &lt;script&gt;%当前订阅新闻：<em>1</em> 条"), std::string::npos);
  EXPECT_EQ(text.find("<script>"), std::string::npos);
}

// Script tags, event attributes and javascript: urls are removed. The item link falls back to #,
// and the anchor inside source is reduced to its text within the page's own link.
TEST_F(SubscriptionPageTest, WebValuesAreSanitized) {
  const auto page = AddPage("页", AddTop("类"));
  AddSubscribed({.page = page,
                 .title = "a\"<script>x()</script><b onclick=y>b</b>",
                 .dtime = Ago(1),
                 .source = "<a href=x>源</a><img src=javascript:z>",
                 .url = "javascript:alert(1)"});
  const std::string text = Joined(Build(ViewState::AllSubscriptions));
  EXPECT_EQ(text.find("script"), std::string::npos);
  EXPECT_EQ(text.find("onclick"), std::string::npos);
  EXPECT_EQ(text.find("javascript"), std::string::npos);
  EXPECT_NE(text.find("<A href=\"#\" "), std::string::npos);
  EXPECT_NE(text.find("target=_blank>源</a>"), std::string::npos);
}

// unreadOnly narrows both the caption count and the listed rows.
TEST_F(SubscriptionPageTest, FilterLimitsCountAndRows) {
  const auto page = AddPage("页", AddTop("类"));
  AddSubscribed({.page = page, .title = "unread", .dtime = Ago(1)});
  AddSubscribed({.page = page, .title = "read", .dtime = Ago(1), .zt = 1});
  AddSubscribed({.page = page, .title = "100% sure", .dtime = Ago(2), .zt = 1});
  view_.filterClause.unreadOnly = true;
  std::string text = Joined(Build(ViewState::SubscriptionCategory, "类"));
  EXPECT_NE(text.find("类当前订阅新闻：<em>1</em> 条"), std::string::npos);
  EXPECT_NE(text.find(">unread&nbsp;"), std::string::npos);
  EXPECT_EQ(text.find(">read&nbsp;"), std::string::npos);

  // The clause binds its value as a parameter to instr, so the % in "0% s" matches literally and
  // only "100% sure" is listed.
  view_.filterClause = SearchFilter{" and instr(title, ?)<>0", {"0% s"}, false};
  text = Joined(Build(ViewState::AllSubscriptions));
  EXPECT_NE(text.find("全部订阅新闻：<em>1</em> 条"), std::string::npos);
  EXPECT_NE(text.find(">100% sure&nbsp;"), std::string::npos);
}

// After the delete, first has 1 row and second has 2 (3 valid in all). The rows with keyid NULL or
// 'abc' belong to no page and appear in no count, and an unknown page name gives 0.
TEST_F(SubscriptionPageTest, CountLineFollowsInsertsDeletesAndMovedItems) {
  const auto first = AddPage("甲页", AddTop("甲类"));
  const auto second = AddPage("乙页", AddTop("乙类"));
  std::vector<std::int64_t> ids;
  for (int i = 0; i < 3; ++i)
    ids.push_back(AddSubscribed({.page = first, .dtime = Ago(1)}));
  AddSubscribed({.page = second, .dtime = Ago(1)});
  db_->Execute("insert into blogstab(keyid, title, dtime) values(NULL, 'x', ?), ('abc', 'y', ?)", Ago(1),
               Ago(1));
  db_->Execute("delete from blogstab where id=?", ids[0]);
  db_->Execute("update blogstab set keyid=? where id=?", second, ids[1]);
  const struct {
    int kind;
    const char* subject;
    const char* caption;
  } cases[] = {{ViewState::AllSubscriptions, "", "全部订阅新闻：<em>3</em> 条"},
               {ViewState::SubscriptionCategory, "乙类", "乙类当前订阅新闻：<em>2</em> 条"},
               {ViewState::SubscribedPage, "甲页", "甲页当前订阅新闻：<em>1</em> 条"},
               {ViewState::SubscribedPage, "没有", "没有当前订阅新闻：<em>0</em> 条"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    EXPECT_NE(Joined(Build(c.kind, c.subject)).find(c.caption), std::string::npos);
  }
  // vworder holds the same three rows that the all-subscriptions caption counts.
  EXPECT_EQ(db_->QueryInt("select count(1) from vworder"), 3);
}

} // namespace
} // namespace lanshan::pages

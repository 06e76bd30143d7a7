#include "pages/portal_page.h"

#include "pages/item_line.h"
#include "pages/item_queries.h"
#include "pages/kind_list.h"
#include "pages/publish.h"
#include "text/date_time.h"
#include "text/html_escape.h"

#include <algorithm>
#include <cstdint>

namespace lanshan::pages {

namespace {

constexpr char kPortalCaption[] = "我的新闻当前信息数：";
constexpr int kPortalCountWidth = 630;

struct Category {
  std::int64_t clsid = 0;
  std::string name;
};

std::vector<Category> Categories(store::Database& db) {
  std::vector<Category> categories;
  auto query = db.Prepare("select clsid,cls from clstab order by iord");
  while (query.Step())
    categories.push_back({query.Int(0), query.Text(1)});
  return categories;
}

std::string MoreLink(const std::string& name) {
  return "<a href=\"CLASS:" + text::EscapeAttribute(name) +
         "\" target=\"_blank\"><img src=\"more.gif\" border=0  "
         "style=\"position:absolute;bottom:5px;right:15px\"> </a>";
}

void Items(PageLines& lines, const std::vector<ItemRow>& rows, ItemVariant variant,
           std::vector<std::int64_t>& unread) {
  for (const ItemRow& row : rows) {
    ItemLine(lines, row, variant);
    if (row.zt == 0) unread.push_back(row.id);
  }
}

void CategoryRow(PageLines& lines, const Category& category, const std::vector<ItemRow>& news,
                 const std::vector<ItemRow>& others, std::vector<std::int64_t>& unread) {
  const std::string name = text::EscapeText(category.name);
  lines.insert(lines.end(), {"<DIV class=webpage_content> ", "<DIV class=\"layout_col3 col3_lls\"> ",
                             "<DIV class=col_left> ", "<DIV class=col_main>  ", "<DIV class=ProductsTit>  "});
  lines.push_back("<H3>" + name + "--新闻</H3> " + MoreLink(category.name));
  lines.insert(lines.end(),
               {"</DIV> ", "<DIV class=blank10></DIV>", "<DIV class=\"list fontgray font12\"> ", "<UL> "});
  Items(lines, news, ItemVariant::News, unread);
  lines.emplace_back(" </UL></DIV></DIV></DIV> ");

  lines.insert(lines.end(), {"<DIV class=col_middle>", "<DIV class=col_main>", "<DIV class=ProductsTit>"});
  lines.push_back("<H3>" + name + "--网页</H3>" + MoreLink(category.name));
  lines.insert(lines.end(),
               {"</DIV> ", "<DIV class=blank10></DIV>", "<DIV class=\"list fontgray font12\"> ", "<UL> "});
  Items(lines, others, ItemVariant::OtherKinds, unread);
  lines.insert(lines.end(),
               {"</UL></DIV></DIV></DIV></DIV></DIV> ", " <table width=\"1000\" align=\"center\">",
                "<tr><td height=\"18\" background=\"image/layout_line3.gif\" "
                "style=\"background-repeat:repeat-x\">&nbsp;</td>",
                "</tr></table> "});
}

std::int64_t CountOrZero(store::Database& db) {
  try {
    return CountNonWeiboItems(db);
  } catch (const store::DatabaseError&) {
    return 0;
  }
}

void PublishPortal(PageEnvironment& env) {
  const PageLines lines = BuildPortalLines(env);
  PublishPage(env.appDir, env.display, lines, kNewsPageFile);
}

} // namespace

PageLines BuildPortalLines(PageEnvironment& env) {
  const text::LocalDateTime now = text::ToLocalDateTime(env.now);
  PageLines lines;
  lines.reserve(1024);
  PageHead(lines);
  TopStrip(lines, env.settings, now.second, env.topStrip);
  PageBanner(lines);
  CountHeader(lines, env.display.BrowserWidth(), kPortalCountWidth, kPortalCaption, CountOrZero(env.db));
  CountHeaderEnd(lines);

  const std::string since = text::FormatDateTime(text::AddDays(now, -env.settings.days));
  std::vector<std::string> otherKinds = KindNames(env.settings);
  otherKinds.erase(otherKinds.begin()); // the news kind has a block of its own
  const std::vector<std::string> newsKind{kKindNews};

  CategoryItemReader reader(env.db, env.view.filterClause, since, env.settings.clshomenum);
  std::vector<std::int64_t> unread;
  for (const Category& category : Categories(env.db)) {
    const auto news = reader.Newest(category.clsid, newsKind);
    const auto others = reader.Newest(category.clsid, otherKinds);
    CategoryRow(lines, category, news, others, unread);
  }
  PageClosing(lines);

  // An item carries the new marker on the first page that shows it only.
  // In id order the writes touch neighbouring pages together.
  std::sort(unread.begin(), unread.end());
  store::Transaction transaction(env.db);
  for (const std::int64_t id : unread)
    MarkItemRead(env.db, id);
  transaction.Commit();
  return lines;
}

void BuildForumPage(PageEnvironment& env) {
  // Until the forum layout is written, the portal layout is shown in its place.
  PublishPortal(env);
}

void BuildPortalPage(PageEnvironment& env) {
  env.view.viewKind = ViewState::Portal;
  env.view.historyCursor = -1;
  env.view.subject.clear();
  if (env.view.forumStyle) {
    BuildForumPage(env);
    return;
  }
  PublishPortal(env);
}

} // namespace lanshan::pages

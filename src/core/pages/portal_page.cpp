/*
 * Builds the portal page. It writes the count of non-microblog items, then one block row per
 * category in clstab order, with news items beside items of the other enabled kinds from the last
 * settings.days days. BuildPortalPage first resets the view through EnterNewsView and publishes
 * only when the forum layout did not take over. Unread items that were shown are marked read after
 * all lines are built.
 */
#include "core/pages/portal_page.h"

#include "core/pages/block_queries.h"
#include "core/pages/item_blocks.h"
#include "core/pages/item_queries.h"
#include "core/pages/kind_list.h"
#include "core/pages/news_view_entry.h"
#include "core/pages/publish.h"
#include "core/text/date_time.h"
#include "core/text/html_escape.h"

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
  // iord sets the order of the category rows on the page.
  auto query = db.Prepare("select clsid,cls from clstab order by iord");
  while (query.Step())
    categories.push_back({query.Int(0), query.Text(1)});
  return categories;
}

BlockRowPieces PortalRowPieces(const std::string& name) {
  const std::string heading = text::EscapeText(name);
  BlockRowPieces pieces;
  pieces.newsHeading = "<H3>" + heading + "--新闻</H3> " + MoreLink("CLASS", name);
  pieces.otherHeading = "<H3>" + heading + "--网页</H3>" + MoreLink("CLASS", name);
  return pieces;
}

std::int64_t CountOrZero(store::Database& db) {
  // A failing count shows 0 instead of stopping the page; other database errors still propagate.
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

  // Cut-off for item age: env.now minus settings.days, formatted as text for the reader's queries.
  const std::string since = text::FormatDateTime(text::AddDays(now, -env.settings.days));
  std::vector<std::string> otherKinds = KindNames(env.settings);
  // KindNames must return at least one name, with the news kind first, because erasing begin() of
  // an empty vector is undefined.
  otherKinds.erase(otherKinds.begin()); // the news kind has a block of its own
  const std::vector<std::string> newsKind{kKindNews};

  // One reader serves every category and uses the view's filter clause, the cut-off and
  // settings.clshomenum.
  CategoryItemReader reader(env.db, env.view.filterClause, since, env.settings.clshomenum);
  std::vector<std::int64_t> unread;
  for (const Category& category : Categories(env.db)) {
    const auto news = reader.Newest(category.clsid, newsKind);
    const auto others = reader.Newest(category.clsid, otherKinds);
    BlockRow(lines, PortalRowPieces(category.name), news, others, unread);
  }
  PageClosing(lines);

  // An item carries the new marker on the first page that shows it only.
  MarkItemsRead(env.db, std::move(unread));
  return lines;
}

void BuildPortalPage(PageEnvironment& env) {
  if (EnterNewsView(env, ViewState::Portal, {})) return;
  PublishPortal(env);
}

} // namespace lanshan::pages

/*
 * Builds the keyword page: a header with the keyword's total, then one block row per keystrings
 * record of the keyword, each pairing a page of news items with a page of the other enabled kinds,
 * then the closing lines. Both blocks use the same page number, and the page count follows
 * whichever block holds more items. Items shown unread are gathered while rows are written and
 * marked read only after all lines exist. BuildKeywordPage returns early when EnterNewsView
 * reports true, and otherwise publishes the lines as the news page file.
 */
#include "core/pages/keyword_page.h"

#include "core/pages/block_queries.h"
#include "core/pages/item_blocks.h"
#include "core/pages/kind_list.h"
#include "core/pages/news_view_entry.h"
#include "core/pages/paging.h"
#include "core/pages/publish.h"
#include "core/text/html_escape.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace lanshan::pages {

namespace {

constexpr char kKeywordMetaLine[] = "<META content=\"text/html; charset=gbk\";   http-equiv=Content-Type>";
constexpr int kCountWidth = 430;

PageLines KeywordLines(PageEnvironment& env, const std::string& keyword) {
  PageLines lines;
  SubjectPageStart(lines, env, kKeywordMetaLine, kCountWidth, keyword, KeywordTotalOrZero(env.db, keyword));

  // One row per keystrings record of the keyword (normally one); validity
  // does not matter here.
  const std::int64_t records = env.db.QueryInt("select count(1) from keystrings where keyword=?", keyword);
  ViewState& view = env.view;
  std::vector<std::int64_t> unread;
  if (records > 0) {
    const int pageSize = env.settings.clsnum;
    const std::string since = AgeLimit(env.now, env.settings.days);
    std::vector<std::string> others = KindNames(env.settings);
    // KindNames always starts with the news kind, so dropping the first entry leaves only the
    // forum, tieba and blog kinds that are switched on.
    others.erase(others.begin());
    ItemSelection news;
    news.Where(" and newstype=? and dtime>? and keyword=?", kKindNews, since, keyword)
        .Filter(view.filterClause);
    ItemSelection other;
    other.KindIn(others)
        .Where(" and newstype<>? and dtime>? and keyword=?", kKindNews, since, keyword)
        .Filter(view.filterClause);
    const std::int64_t newsTotal = CountItems(env.db, news);
    const std::int64_t otherTotal = CountItems(env.db, other);
    // Both blocks page together: with 45 news items, 12 others and a page size of 20, the count
    // follows the 45, so later pages show news rows beside an empty or short other block.
    view.pageCount = PageCountFor(std::max(newsTotal, otherTotal), pageSize);
    std::vector<ItemRow> newsRows =
        ItemsInWindow(env.db, news, PagedSelect(newsTotal, pageSize, view.pageNo));
    std::vector<ItemRow> otherRows =
        ItemsInWindow(env.db, other, PagedSelect(otherTotal, pageSize, view.pageNo));

    const std::string heading = text::EscapeText(keyword);
    const BlockRowPieces pieces{
        .newsHeading = "<H3>" + heading + "--新闻</H3> ",
        .otherHeading = "<H3>" + heading + "--网页</H3>",
        .separatorImage = "layout_line3.gif",
        .newsStyle = {.oneSpaceAfterTooltip = true, .tooltipOnFirstLine = true},
        .otherStyle = {.fontClosedFirst = true, .tooltipOnFirstLine = true},
    };
    // The same fetched rows are written once per record; nothing is read again from the database.
    for (std::int64_t record = 0; record < records; ++record) {
      BlockRow(lines, pieces, newsRows, otherRows, unread);
      // A repeated row shows the same items, already read by the first.
      for (auto* rows : {&newsRows, &otherRows})
        for (ItemRow& row : *rows)
          if (row.zt == 0) row.zt = 1;
    }
  }
  // The unread-only list shrinks as it is read, so it has no pages to step through.
  if (view.filterClause.unreadOnly) {
    PageClosing(lines);
  } else {
    lines.push_back(PageBar(view.pageNo, view.pageCount));
    PageClosingAfterBar(lines);
  }
  // Runs after the lines are complete, so a database error while building them leaves every item
  // unread.
  MarkItemsRead(env.db, std::move(unread));
  return lines;
}

} // namespace

void BuildKeywordPage(PageEnvironment& env, const std::string& keyword) {
  if (EnterNewsView(env, ViewState::Keyword, keyword)) return;
  const PageLines lines = KeywordLines(env, keyword);
  PublishPage(env.appDir, env.display, lines, kNewsPageFile);
}

} // namespace lanshan::pages

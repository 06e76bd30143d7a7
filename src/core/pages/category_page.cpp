#include "core/pages/category_page.h"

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

constexpr char kCategoryMetaLine[] = "<META content=\"text/html; charset=gbk \";   http-equiv=Content-Type>";
constexpr int kGroupedCountWidth = 630;
constexpr int kPagedCountWidth = 430;

std::vector<std::string> OtherKinds(const settings::Settings& settings) {
  std::vector<std::string> kinds = KindNames(settings);
  kinds.erase(kinds.begin()); // the news kind has a block of its own
  return kinds;
}

// One row per enabled keyword of the category, newest keyword first, each
// block the newest clshomenum items; no paging.
PageLines GroupedLines(PageEnvironment& env, const std::string& cls) {
  PageLines lines;
  SubjectPageStart(lines, env, kCategoryMetaLine, kGroupedCountWidth, cls, CategoryTotalOrZero(env.db, cls));

  std::vector<std::string> keywords;
  {
    auto query = env.db.Prepare("select keyword from keystrings where clsid in (select clsid from clstab "
                                "where cls=?) and isvalid<>0 order by id desc");
    query.BindAll(cls);
    while (query.Step())
      keywords.push_back(query.Text(0));
  }
  const std::string since = AgeLimit(env.now, env.settings.days);
  const std::vector<std::string> others = OtherKinds(env.settings);
  const PageWindow newest{std::max(env.settings.clshomenum, 0), 0};
  std::vector<std::int64_t> unread;
  for (const std::string& keyword : keywords) {
    ItemSelection news;
    news.Where(" and newstype=? and dtime>?", kKindNews, since)
        .Filter(env.view.filterClause)
        .Where(" and keyword=?", keyword);
    ItemSelection other;
    other.KindIn(others)
        .Where(" and newstype<>? and newstype<>? and dtime>? and keyword=?", kKindNews, kKindWeibo, since,
               keyword)
        .Filter(env.view.filterClause);
    const std::string heading = text::EscapeText(keyword);
    const BlockRowPieces pieces{
        .newsHeading = "<H3>" + heading + "--新闻</H3>" + MoreLink("KEYWORD", keyword) + " ",
        .otherHeading = "<H3>" + heading + "--网页</H3>" + MoreLink("KEYWORD", keyword),
        .newsStyle = {.oneSpaceAfterTooltip = true},
        .otherStyle = {},
    };
    BlockRow(lines, pieces, ItemsInWindow(env.db, news, newest), ItemsInWindow(env.db, other, newest),
             unread);
  }
  lines.emplace_back(" <DIV class=clear></DIV>  ");
  PageClosing(lines);
  MarkItemsRead(env.db, std::move(unread));
  return lines;
}

// One row for the category: page pageNo of its news and of its other kinds.
PageLines MixedLines(PageEnvironment& env, const std::string& cls) {
  PageLines lines;
  SubjectPageStart(lines, env, kCategoryMetaLine, kPagedCountWidth, cls, CategoryTotalOrZero(env.db, cls));

  struct Category {
    std::int64_t clsid;
    std::string name;
  };
  std::vector<Category> categories;
  {
    auto query = env.db.Prepare("select clsid,cls from clstab where cls=?");
    query.BindAll(cls);
    while (query.Step())
      categories.push_back({query.Int(0), query.Text(1)});
  }
  ViewState& view = env.view;
  const int pageSize = env.settings.clsnum;
  const std::string since = AgeLimit(env.now, env.settings.days);
  const std::vector<std::string> others = OtherKinds(env.settings);
  std::vector<std::int64_t> unread;
  for (const Category& category : categories) {
    ItemSelection news;
    news.Where(" and newstype=? and dtime>?", kKindNews, since)
        .Filter(view.filterClause)
        .Where(" and clsid=?", category.clsid);
    ItemSelection other;
    other.KindIn(others)
        .Where(" and newstype<>? and dtime>?", kKindNews, since)
        .Filter(view.filterClause)
        .Where(" and clsid=?", category.clsid);
    const std::int64_t newsTotal = CountItems(env.db, news);
    const std::int64_t otherTotal = CountItems(env.db, other);
    view.pageCount = PageCountFor(std::max(newsTotal, otherTotal), pageSize);
    const std::string heading = text::EscapeText(category.name);
    const BlockRowPieces pieces{
        .newsHeading = "<H3>" + heading + "--新闻</H3>",
        .otherHeading = "<H3>" + heading + "--网页</H3>",
        .newsStyle = {.oneSpaceAfterTooltip = true},
        .otherStyle = {.fontClosedFirst = true},
    };
    const std::vector<std::string> keywords = CategoryKeywords(env.db, category.clsid);
    BlockRow(lines, pieces,
             MergedItemsInWindow(env.db, keywords, {kKindNews}, since, view.filterClause, news,
                                 PagedSelect(newsTotal, pageSize, view.pageNo)),
             MergedItemsInWindow(env.db, keywords, others, since, view.filterClause, other,
                                 PagedSelect(otherTotal, pageSize, view.pageNo)),
             unread);
  }
  lines.push_back(PageBar(view.pageNo, view.pageCount));
  PageClosingAfterBar(lines);
  MarkItemsRead(env.db, std::move(unread));
  return lines;
}

} // namespace

CategoryPageOutcome BuildCategoryPage(PageEnvironment& env, const std::string& cls) {
  if (EnterNewsView(env, ViewState::Category, cls)) return {};
  const ViewState& view = env.view;
  const PageLines lines = view.groupByKeyword ? GroupedLines(env, cls) : MixedLines(env, cls);
  PublishPage(env.appDir, env.display, lines, kNewsPageFile);
  return {.hideNavigator = view.groupByKeyword};
}

} // namespace lanshan::pages

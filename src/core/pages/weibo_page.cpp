/*
 * Builds the three microblog pages into one line list and publishes it as one file. Each public
 * builder first sets the view state and makes a WeiboBuild, whose constructor loads the image host
 * and works out the age cutoff. It then calls Start for the head, appends rows through Items, and
 * calls Finish last. Finish trims the tail that PageClosing wrote, marks the collected unread ids
 * read and writes the file, so it must run once, after every row. The returned WeiboPanels tells
 * the window which panels to change.
 */
#include "core/pages/weibo_page.h"

#include "core/pages/item_blocks.h"
#include "core/pages/page_columns.h"
#include "core/pages/paging.h"
#include "core/pages/publish.h"
#include "core/pages/weibo_queries.h"
#include "core/settings/ini_file.h"
#include "core/text/date_time.h"
#include "core/text/html_escape.h"

#include <algorithm>

namespace lanshan::pages {

namespace {

// The category and keyword META lines differ only in the space after "gbk"; each page keeps its
// own.
constexpr char kCategoryMetaLine[] = "<META content=\"text/html; charset=gbk \";   http-equiv=Content-Type>";
constexpr char kKeywordMetaLine[] = "<META content=\"text/html; charset=gbk\";   http-equiv=Content-Type>";
// Passed to CountHeader as `countWidth`: the portal uses the wider value, and the category and
// keyword pages share the other.
constexpr int kPortalCountWidth = 630;
constexpr int kSubjectCountWidth = 430;

// What every microblog build works with.
struct WeiboBuild {
  PageEnvironment& env;
  WeiboImageHost host;
  // Now minus `settings.days`, formatted as text; the queries compare it as text with `dtime`
  // (dtime>since), so both must share one layout for the cutoff to hold.
  std::string since; // the age limit as stored text
  PageLines lines;
  // Ids of shown items with zt 0, in the order shown; Finish hands the whole list to
  // MarkWeiboRead.
  std::vector<std::int64_t> unread;

  explicit WeiboBuild(PageEnvironment& environment)
      : env(environment), host(LoadWeiboImageHost(environment.appDir + settings::kIniFile)),
        since(text::FormatDateTime(
            text::AddDays(text::ToLocalDateTime(environment.now), -environment.settings.days))) {
    lines.reserve(1024);
  }

  // Without a counter every item gets 0. With one, the counter is pre-incremented, so the first
  // item gets 1 and numbering carries across calls: a left column of 3 items gives 1 to 3, and the
  // middle column then starts at 4.
  void Items(const std::vector<WeiboItem>& items, WeiboPlace place, int* runningNumber = nullptr) {
    for (const WeiboItem& item : items) {
      WeiboItemLine(lines, item, place, runningNumber ? ++*runningNumber : 0, host);
      if (item.zt == 0) unread.push_back(item.id);
    }
  }

  // The portal head with the microblog stylesheet and top script; the
  // category and keyword pages repeat its keywords line.
  void Start(std::string_view metaLine, bool keywordsTwice, int countWidth, const std::string& caption,
             std::int64_t total) {
    PageHead(lines, metaLine);
    lines.resize(lines.size() - 2); // the generator line and "<BODY>" are written differently here
    lines.insert(lines.end(), {" <LINK rel=stylesheet ", "type=text/css href=\"weibo.css\">",
                               "<META name=GENERATOR content=\"MSHTML 8.00.6001.23507\">",
                               "<SCRIPT src=\"weibotop.js\"></SCRIPT>", "</HEAD><BODY>"});
    if (keywordsTwice) {
      // Matches only a line equal to "<META name=keywords" exactly, and inserts a copy before it
      // so the line appears twice; with no such line nothing changes.
      const auto keywords = std::find(lines.begin(), lines.end(), "<META name=keywords");
      if (keywords != lines.end()) lines.insert(keywords, *keywords);
    }
    TopStrip(lines, env.settings, text::ToLocalDateTime(env.now).second, env.topStrip);
    PageBanner(lines);
    CountHeader(lines, env.display.BrowserWidth(), countWidth, caption, total);
    CountHeaderEnd(lines);
  }

  // The closing lines with the microblog scripts; pages with a page bar have
  // it (or its stand-in) instead of the first, clearing line.
  void Finish(bool clearLine) {
    // Records where PageClosing's lines begin, so its first line can be dropped when the caller
    // has already pushed a page bar in its place.
    const std::size_t start = lines.size();
    PageClosing(lines);
    if (!clearLine) lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(start));
    // Drops the last two lines PageClosing wrote; the div closers and the microblog scripts take
    // their place.
    lines.resize(lines.size() - 2);
    lines.insert(lines.end(), {"</DIV></DIV></DIV> ", "<SCRIPT src=\"weibo3.js\"></SCRIPT>",
                               "<SCRIPT src=\"weibo4.js\"></SCRIPT>", "<SCRIPT src=\"weibo.js\"></SCRIPT>",
                               "<SCRIPT src=\"weibo2.js\"></SCRIPT>", "</BODY></HTML> "});
    // The new marker shows on the first page that lists an item only.
    MarkWeiboRead(env.db, std::move(unread));
    PublishPage(env.appDir, env.display, lines, kWeiboPageFile);
  }
};

// The name is HTML-escaped before the fixed suffix is added; Caption below does the same.
std::string Heading(const std::string& name) {
  return "<H3>" + text::EscapeText(name) + "--微博</H3>";
}

std::string Caption(const std::string& name) {
  return text::EscapeText(name) + "当前微博信息数：";
}

struct Named {
  std::int64_t id = 0;
  std::string name;
};

std::vector<Named> PortalCategories(store::Database& db) {
  std::vector<Named> categories;
  // Ordered by iord, which fixes which categories pair up as left and middle columns.
  auto query = db.Prepare("select clsid,cls from clstab order by iord");
  while (query.Step())
    categories.push_back({query.Int(0), query.Text(1)});
  return categories;
}

std::vector<std::string> ValidKeywordsOf(store::Database& db, const std::string& cls) {
  std::vector<std::string> keywords;
  // Only valid keywords (isvalid<>0) of the category with this name, highest id first; an unknown
  // name gives an empty list and so no rows.
  auto query =
      db.Prepare("select keyword from keystrings where clsid in (select clsid from clstab where cls=?)"
                 " and isvalid<>0 order by id desc");
  query.BindAll(cls);
  while (query.Step())
    keywords.push_back(query.Text(0));
  return keywords;
}

// Lays out keywords two per row, each block limited by `clshomenum`. With an odd count the last
// keyword gets a left column and a separator, then the loop stops: 3 keywords give rows (0,1) and
// (2) alone. The page count is left untouched.
void GroupedCategoryRows(WeiboBuild& build, const std::string& cls) {
  PageEnvironment& env = build.env;
  const std::vector<std::string> keywords = ValidKeywordsOf(env.db, cls);
  const PageWindow block{env.settings.clshomenum, 0};
  for (std::size_t i = 0; i < keywords.size(); i += 2) {
    const std::string& left = keywords[i];
    LeftColumnHead(build.lines, Heading(left) + MoreLink("KEYWORD", left));
    build.Items(WeiboBlock::OfKeyword(left, build.since, env.view.filterClause).Rows(env.db, block),
                WeiboPlace::Category);
    build.lines.emplace_back(kLeftColumnEnd);
    if (i + 1 == keywords.size()) {
      SeparatorTable(build.lines);
      break;
    }
    const std::string& middle = keywords[i + 1];
    MiddleColumnHead(build.lines, Heading(middle) + MoreLink("KEYWORD", middle));
    build.Items(WeiboBlock::OfKeyword(middle, build.since, env.view.filterClause).Rows(env.db, block),
                WeiboPlace::Category);
    build.lines.emplace_back(kMiddleColumnEnd);
    SeparatorTable(build.lines);
  }
}

void PagedCategoryRow(WeiboBuild& build, const std::string& cls) {
  PageEnvironment& env = build.env;
  // The category is looked up by name, and its id then selects the block.
  auto query = env.db.Prepare("select clsid,cls from clstab where cls=?");
  query.BindAll(cls);
  if (!query.Step()) return; // no such category: no row, pageCount as it was
  const Named category{query.Int(0), query.Text(1)};
  LeftColumnHead(build.lines, Heading(category.name));
  const WeiboBlock block = WeiboBlock::OfCategory(category.id, build.since, env.view.filterClause);
  // The total respects the age cutoff and the filter, unlike the header count, so it drives the
  // page count and the window for `pageNo`.
  const std::int64_t total = block.Count(env.db);
  env.view.pageCount = PageCountFor(total, env.settings.clsnum);
  build.Items(block.Rows(env.db, PagedSelect(total, env.settings.clsnum, env.view.pageNo)),
              WeiboPlace::Category);
  build.lines.emplace_back(kLeftColumnEnd);
  SeparatorTable(build.lines);
}

// Each record of the keyword, with whether its category exists (without one
// the keyword lists nothing, as in the category-item view).
std::vector<bool> KeywordRecords(store::Database& db, const std::string& keyword) {
  std::vector<bool> records;
  // Yields one entry per keystrings row with this keyword, so a keyword stored twice gives two
  // blocks and an unstored one gives none.
  auto query = db.Prepare("select exists(select 1 from clstab where clstab.clsid=keystrings.clsid) "
                          "from keystrings where keyword=? order by id");
  query.BindAll(keyword);
  while (query.Step())
    records.push_back(query.Bool(0));
  return records;
}

} // namespace

// Lays out the categories two per row with their newest microblogs. A single `runningNumber` runs
// over every column, so the ids of read items are unique on the page.
WeiboPanels BuildWeiboPortal(PageEnvironment& env) {
  env.view.viewKind = ViewState::Portal;
  env.view.subject.clear();
  WeiboBuild build(env);
  build.Start(kPortalMetaLine, false, kPortalCountWidth, "微博话题当前信息数：", WeiboTotalOrZero(env.db));

  const std::vector<Named> categories = PortalCategories(env.db);
  // Built once with `clshomenum` and reused for every category.
  CategoryItemReader reader(env.db, env.view.filterClause, build.since, env.settings.clshomenum);
  int runningNumber = 0;
  for (std::size_t i = 0; i < categories.size(); i += 2) {
    const Named& left = categories[i];
    LeftColumnHead(build.lines, Heading(left.name) + " " + MoreLink("CLASS", left.name), "<UL>  ");
    build.Items(NewestWeiboOfCategory(env.db, reader, left.id), WeiboPlace::PortalLeft, &runningNumber);
    build.lines.emplace_back("  </UL></DIV></DIV></DIV> ");
    // With an odd count the last category has no middle column and, unlike GroupedCategoryRows, no
    // separator after it.
    if (i + 1 == categories.size()) break;
    const Named& middle = categories[i + 1];
    MiddleColumnHead(build.lines, Heading(middle.name) + MoreLink("CLASS", middle.name),
                     "<UL> <OL id=weibo class=holder>");
    build.Items(NewestWeiboOfCategory(env.db, reader, middle.id), WeiboPlace::PortalMiddle, &runningNumber);
    build.lines.emplace_back("</OL></UL></DIV></DIV></DIV></DIV></DIV> ");
    SeparatorTable(build.lines);
  }
  build.Finish(true);
  return {.searchPanelFollowsCheckBox = true, .hideNavigator = true, .setPageLabel = false};
}

WeiboPanels BuildWeiboCategoryPage(PageEnvironment& env, const std::string& cls) {
  env.view.viewKind = ViewState::Category;
  env.view.subject = cls;
  WeiboBuild build(env);
  build.Start(kCategoryMetaLine, true, kSubjectCountWidth, Caption(cls),
              CategoryWeiboTotalOrZero(env.db, cls));
  // The grouped layout has no page bar, so Finish keeps its clearing line.
  if (env.view.groupByKeyword) {
    GroupedCategoryRows(build, cls);
    build.Finish(true);
    return {.searchPanelFollowsCheckBox = false, .hideNavigator = true, .setPageLabel = false};
  }
  PagedCategoryRow(build, cls);
  // Pushed before Finish(false), so the page bar takes the place of the clearing line.
  build.lines.push_back(PageBar(env.view.pageNo, env.view.pageCount));
  build.Finish(false);
  return {.searchPanelFollowsCheckBox = false, .hideNavigator = false, .setPageLabel = true};
}

WeiboPanels BuildWeiboKeywordPage(PageEnvironment& env, const std::string& keyword) {
  env.view.viewKind = ViewState::Keyword;
  env.view.subject = keyword;
  WeiboBuild build(env);
  build.Start(kKeywordMetaLine, true, kSubjectCountWidth, Caption(keyword),
              KeywordWeiboTotalOrZero(env.db, keyword));

  const int pageSize = env.settings.clsnum;
  // A record whose category is missing lists nothing: its total stays 0 and its rows stay empty.
  for (const bool listed : KeywordRecords(env.db, keyword)) {
    LeftColumnHead(build.lines, Heading(keyword) + " ");
    std::int64_t total = 0;
    std::vector<WeiboItem> rows;
    if (listed) {
      const WeiboBlock block = WeiboBlock::OfKeyword(keyword, build.since, env.view.filterClause);
      total = block.Count(env.db);
      rows = block.Rows(env.db, PagedSelect(total, pageSize, env.view.pageNo));
    }
    // Overwritten for each record, so the last record decides the page count.
    env.view.pageCount = PageCountFor(total, pageSize);
    // Paging past the end (the items went away meanwhile) steps back one page.
    if (rows.empty() && env.view.pageNo > 1) --env.view.pageNo;
    build.Items(rows, WeiboPlace::Keyword);
    build.lines.emplace_back(kLeftColumnEnd);
    SeparatorTable(build.lines);
  }
  // The unread-only view has no page bar; a clearing div stands in for it.
  build.lines.push_back(env.view.filterClause.unreadOnly ? " <DIV class=clear></DIV>  "
                                                         : PageBar(env.view.pageNo, env.view.pageCount));
  build.Finish(false);
  return {.searchPanelFollowsCheckBox = true, .hideNavigator = false, .setPageLabel = true};
}

} // namespace lanshan::pages

/*
 * Builds the forum-layout page. The view's forum kind picks which item kinds are listed, and one
 * selection drives both the total count and the paged row query. Rows are rendered between a fixed
 * head with its count header and a page bar at the bottom. The total sets view.pageCount before
 * any row is read. Ids of unread rows are gathered while rendering and marked read in one call
 * after all lines exist, and only then is the page published. Category views read their rows by
 * merging per-keyword reads instead of using the plain selection.
 */
#include "core/pages/forum_page.h"

#include "core/pages/block_queries.h"
#include "core/pages/item_line.h"
#include "core/pages/kind_list.h"
#include "core/pages/page_text.h"
#include "core/pages/paging.h"
#include "core/pages/publish.h"
#include "core/text/date_time.h"
#include "core/text/html_escape.h"
#include "core/text/html_sanitizer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lanshan::pages {

namespace {

constexpr int kCountWidth = 630;

enum class ForumKind { Both, News, Web };

// Any text other than the news or web name, the empty one included, gives Both.
ForumKind KindOf(const std::string& forumKind) {
  if (forumKind == kForumKindNews) return ForumKind::News;
  if (forumKind == kForumKindWeb) return ForumKind::Web;
  return ForumKind::Both;
}

// The kinds of the switch, and for category and keyword lists their subject.
ItemSelection ForumSelection(const PageEnvironment& env, ForumKind kind) {
  const ViewState& view = env.view;
  ItemSelection selection;
  // News keeps only the news kind, Web excludes news and microblogs, and Both excludes microblogs.
  // Each is further limited to the enabled kind names.
  switch (kind) {
  case ForumKind::News:
    selection.Where(" and newstype=?", kKindNews).KindIn(KindNames(env.settings));
    break;
  case ForumKind::Web:
    selection.Where(" and newstype<>?", kKindNews)
        .KindIn(KindNames(env.settings))
        .Where(" and newstype<>?", kKindWeibo);
    break;
  case ForumKind::Both:
    selection.Where(" and newstype<>?", kKindWeibo).KindIn(KindNames(env.settings));
    break;
  }
  // The subject condition comes after the kind conditions, and the view's search filter clause is
  // applied last of all.
  if (view.viewKind == ViewState::Category) selection.Where(" and cls=?", view.subject);
  if (view.viewKind == ViewState::Keyword) selection.Where(" and keyword=?", view.subject);
  return selection.Filter(view.filterClause);
}

// The kinds the switch leaves of the enabled ones.
std::vector<std::string> SwitchedKinds(const settings::Settings& settings, ForumKind kind) {
  std::vector<std::string> kinds = KindNames(settings);
  // News returns the news kind alone, without looking at the enabled list.
  if (kind == ForumKind::News) return {kKindNews};
  if (kind == ForumKind::Web) kinds.erase(kinds.begin()); // the news kind comes first
  return kinds;
}

std::vector<ItemRow> PostsInWindow(PageEnvironment& env, ForumKind kind, const ItemSelection& selection,
                                   PageWindow window) {
  const ViewState& view = env.view;
  // A category's posts merge its keywords' index reads rather than sorting all of them.
  if (view.viewKind == ViewState::Category)
    return MergedItemsInWindow(env.db, CategoryKeywordsNamed(env.db, view.subject),
                               SwitchedKinds(env.settings, kind), "", view.filterClause, selection, window);
  // Portal and keyword views read straight through the selection.
  return ItemsInWindow(env.db, selection, window);
}

// Without a search filter the count comes from the catalogue's counter, so it
// costs the same at any table size.
std::int64_t ForumTotal(PageEnvironment& env, ForumKind kind, const ItemSelection& selection) {
  const ViewState& view = env.view;
  // With a search filter, the count runs the same selection as the rows, so the total matches what
  // the filter leaves.
  if (!view.filterClause.empty()) return CountItems(env.db, selection);
  // A portal view keeps the scope default-constructed.
  CatalogueScope scope;
  if (view.viewKind == ViewState::Category) scope = {CatalogueScope::Category, view.subject};
  if (view.viewKind == ViewState::Keyword) scope = {CatalogueScope::Keyword, view.subject};
  return CountCatalogueItems(env.db, SwitchedKinds(env.settings, kind), scope);
}

std::string CountCaption(const ViewState& view, ForumKind kind) {
  const char* what = kind == ForumKind::News ? "新闻" : kind == ForumKind::Web ? "网页" : "新闻网页";
  if (view.viewKind == ViewState::Category || view.viewKind == ViewState::Keyword)
    return text::EscapeText(view.subject) + "当前" + what + "信息数：";
  return std::string("全部") + what + "当前信息数：";
}

void ForumHead(PageLines& lines) {
  lines.insert(lines.end(),
               {
                   "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
                   "\"http://www.w3.org/TR/html4/loose.dtd\">",
                   "<HTML xmlns=\"http://www.w3.org/1999/xhtml\"><HEAD><TITLE>岚杉新闻定制系统</TITLE> ",
                   "<META content=\"text/html; charset=gb2312\" http-equiv=Content-Type><LINK rel=stylesheet "
                   "type=text/css href=\"right.css\">",
                   "<META name=GENERATOR content=\"MSHTML 8.00.6001.23520\"></HEAD>",
                   "<style type=\"text/css\"> em {font-style:normal;color:#FF0000}</style>",
                   " <LINK rel=stylesheet ",
                   "type=text/css href=\"base.css\"><LINK rel=stylesheet",
                   "type=text/css href=\"frame.css\"> ",
                   "<BODY style=\"margin-top:0px\"> ",
               });
}

// The current kind gets the open folder image and a red caption. imageEnd closes the img tag, so
// it must end with '>'.
std::string SwitchLink(const char* address, const char* caption, bool current, const char* imageEnd) {
  return std::string("<a href=\"") + address +
         "\" target=_blank><span style=\"vertical-align:middle;\"><img src=\"" +
         (current ? "folderopen.png" : "folderclose.png") + "\" " + imageEnd + "</span>" +
         (current ? std::string("<font color=red>") + caption + "</font>" : std::string(caption)) + "</a>";
}

// News and web, news only, web only; the current one open and red.
std::string KindSwitch(ForumKind kind) {
  // For the news link the tag end is plain "border=0>" only when Web is current; otherwise two
  // extra spaces come before the '>'.
  return "<P  align=center><B>　" +
         SwitchLink("BBS:ALL", "显示新闻和网页", kind == ForumKind::Both, "border=0>") + "　　　" +
         SwitchLink("BBS:NEW", "显示新闻", kind == ForumKind::News,
                    kind == ForumKind::Web ? "border=0>" : "border=0  >") +
         "　　　" + SwitchLink("BBS:WEB", "显示网页", kind == ForumKind::Web, "border=0>") + "</B></P>";
}

// Title, URL and source are sanitized or escaped here. The source also loses its tags.
// ShortenTitle gets 0, whereas the block lines pass the source's shown width.
void PostLines(PageLines& lines, const ItemRow& row) {
  const std::string title = text::SanitizeInline(row.title);
  const std::string url = text::EscapeAttribute(text::SafeHttpUrl(row.url));
  const std::string shortTitle = text::SanitizeInline(ShortenTitle(title, 0));
  const std::string source = StripTags(text::SanitizeInline(row.source));
  lines.push_back(row.zt == 1 ? "<DIV class=contens> <P class=cel_01>&nbsp;</P> <P class=\"cel_02 \">"
                              : "<DIV class=contens> <P class=cel_01><img src=\"new2.gif\" border=0></P> "
                                "<P class=\"cel_02 \">");
  lines.push_back(" <A href=\"" + url + "\" ");
  // PlainTitle drops the quotes so the text fits the double-quoted title attribute, and the
  // escaped URL follows it directly.
  lines.push_back("title=\"" + PlainTitle(title) + url + "\"  target=_blank>" + shortTitle +
                  "&nbsp;&nbsp; </A>  ");
  lines.emplace_back(
      " <SPAN style=\"PADDING-BOTTOM: 0px; PADDING-LEFT: 10px; PADDING-RIGHT: 10px; FONT-SIZE: "
      "12px; PADDING-TOP: 0px\">");
  lines.push_back("<SPAN class=cel02div>  </SPAN>  [<FONT color=red><B>" + text::EscapeText(row.keyword) +
                  "; </B></FONT>  ] <SPAN class=gray>| </SPAN> <SPAN class=red2> </SPAN> </SPAN></P>");
  // User-defined rows show their source in blue.
  lines.push_back("<P class=\"cel_04  cloRed\">" +
                  (row.userdefine ? "<font color=blue>" + source + "</font>" : source) +
                  "</P><P class=cel_03>" + text::EscapeText(ItemDate(row.dtime)) + "</P><P class=cel_09>" +
                  text::EscapeText(row.newstype) + "</P>");
  lines.emplace_back(" </DIV> ");
}

} // namespace

void BuildForumPage(PageEnvironment& env) {
  ViewState& view = env.view;
  const ForumKind kind = KindOf(view.forumKind);
  const ItemSelection selection = ForumSelection(env, kind);
  // Without its count the page has no rows to show: a failure ends the build.
  const std::int64_t total = ForumTotal(env, kind, selection);
  // The settings' clsnum is the page size for both the page count and the row window.
  const int pageSize = env.settings.clsnum;
  // The page count is stored before the rows are read, and the page bar at the bottom is built
  // from it.
  view.pageCount = PageCountFor(total, pageSize);

  PageLines lines;
  lines.reserve(1024);
  ForumHead(lines);
  TopStrip(lines, env.settings, text::ToLocalDateTime(env.now).second, env.topStrip);
  PageBanner(lines);
  CountHeader(lines, env.display.BrowserWidth(), kCountWidth, CountCaption(view, kind), total);
  lines.insert(lines.end(),
               {
                   "</DIV></DIV> <br>",
                   "<DIV class=container align=center> <DIV style=\"MARGIN-TOP: 2px !important\" "
                   "class=\"allPosts allPosts2\">",
                   "<DIV class=posts_tit>",
                   "<P class=cel_01>&nbsp;</P>",
                   KindSwitch(kind),
                   "<P class=cel_04>&nbsp;</P> ",
                   "<P class=cel_03>&nbsp;</P>",
                   "<P class=cel_09>&nbsp; </P>",
                   " </DIV><DIV class=posts_list>",
               });

  std::vector<std::int64_t> unread;
  // PagedSelect turns the total, the page size and view.pageNo into the window of rows for this
  // page.
  for (const ItemRow& row : PostsInWindow(env, kind, selection, PagedSelect(total, pageSize, view.pageNo))) {
    PostLines(lines, row);
    // Any state but read shows the marker; only unread rows become read.
    if (row.zt == 0) unread.push_back(row.id);
  }
  lines.insert(lines.end(), {
                                "</DIV></DIV> ",
                                "<DIV class=posts_tit>",
                                ForumPageBar(view.pageNo, view.pageCount),
                                "<P class=cel_04>&nbsp;</P> ",
                                "<P class=cel_03>&nbsp;</P>",
                                "<P class=cel_09>&nbsp; </P>",
                                " </DIV>",
                                "  <br><br> </BODY></HTML>  ",
                            });
  // Marking read comes after all lines are built and before the page is published.
  MarkItemsRead(env.db, std::move(unread));
  PublishPage(env.appDir, env.display, lines, kForumPageFile);
}

} // namespace lanshan::pages

/*
 * Builds a subscription list page. Selection turns the view kind and the search filter into a
 * where clause. Count gets the total from per-page counters when no filter is set, and otherwise
 * by counting vworder rows. The total sets the page count and chooses the window of rows to read.
 * The page is assembled in order: head, top strip, banner, count header, folder title, items and
 * page bar. Items shown as unread are then marked read in a single transaction, and only after
 * that is the page published. So a database error leaves the previous file in place.
 */
#include "core/pages/subscription_page.h"

#include "core/pages/item_line.h"
#include "core/pages/paging.h"
#include "core/pages/publish.h"
#include "core/pages/search_filter.h"
#include "core/store/sql_text.h"
#include "core/text/date_time.h"
#include "core/text/html_escape.h"
#include "core/text/html_sanitizer.h"
#include "core/text/tag_removal.h"

#include <algorithm>

namespace lanshan::pages {

namespace {

constexpr int kCountWidth = 630;

void Head(PageLines& lines) {
  // The document type line is the portal's.
  PageLines portalHead;
  PageHead(portalHead);
  // Only the first line of the portal's head is kept; the rest of this page's head is its own.
  lines.push_back(portalHead.front());
  lines.insert(lines.end(),
               {
                   "<HTML xmlns=\"http://www.w3.org/1999/xhtml\"><HEAD><TITLE>岚杉新闻定制系统</TITLE> ",
                   "<META content=\"text/html; charset=gb2312\" http-equiv=Content-Type><LINK rel=stylesheet "
                   "type=text/css href=\"right2.css\">",
                   "<META name=GENERATOR content=\"MSHTML 8.00.6001.23520\"></HEAD>",
                   "<style type=\"text/css\"> em {font-style:normal;color:#FF0000}</style>",
                   " <LINK rel=stylesheet type=text/css href=\"base.css\">",
                   "<LINK rel=stylesheet type=text/css href=\"frame.css\">",
                   " ",
                   "<BODY style=\"margin-top:0px\" bgColor=#f14e82> ",
               });
}

// The rows of the view the page lists: all, one category's or one page's,
// narrowed by the search panel.
store::SqlText Selection(const ViewState& view) {
  store::SqlText where;
  // Kind 11 narrows by category name and kind 12 by page name. Any other kind, 10 included, lists
  // every row through "1=1", so the filter's leading " and " still follows a valid condition.
  if (view.viewKind == ViewState::SubscriptionCategory) {
    where.Add("topname=?", view.subject);
  } else if (view.viewKind == ViewState::SubscribedPage) {
    where.Add("webname=?", view.subject);
  } else {
    where.Add("1=1");
  }
  return where.Add(FilterSql(view.filterClause));
}

struct SubscriptionItem {
  std::int64_t id = 0;
  std::string title, url, website, source, dtime, topname;
  int zt = 0;
};

// Without a filter the trigger-kept items per subscribed page give the count
// at any table size: the view pairs each item with its page's rows.
std::int64_t Count(store::Database& db, const ViewState& view, const store::SqlText& selection) {
  // Counting from the counters needs both conditions. A filter narrows rows the counters cannot
  // see, and a database without the blogstabcount table has no counters to read.
  const bool counted =
      view.filterClause.empty() &&
      db.QueryInt("select count(1) from sqlite_master where type='table' and name='blogstabcount'") > 0;
  store::SqlText sql;
  if (counted) {
    // coalesce gives 0 rather than NULL when no subscribed page matches.
    sql.Add("select coalesce(sum(c.items),0) from vworderpage v join blogstabcount c on c.keyid=v.id");
    if (view.viewKind == ViewState::SubscriptionCategory) sql.Add(" where v.topname=?", view.subject);
    if (view.viewKind == ViewState::SubscribedPage) sql.Add(" where v.webname=?", view.subject);
  } else {
    sql.Add("select count(1) as tot from vworder where ").Add(selection);
  }
  auto query = sql.Prepare(db);
  return query.Step() ? query.Int(0) : 0;
}

std::vector<SubscriptionItem> Rows(store::Database& db, const store::SqlText& selection, PageWindow window) {
  std::vector<SubscriptionItem> rows;
  // A zero or negative window runs no query and gives an empty list.
  if (window.limit <= 0) return rows;
  // The id breaks ties between equal dtime values. This keeps the row order fixed, so consecutive
  // offsets neither repeat nor skip rows.
  auto query = store::SqlText("select id,title,url,website,source,dtime,topname,zt from vworder where ")
                   .Add(selection)
                   .Add(" order by dtime desc,id desc limit ? offset ?", window.limit, window.offset)
                   .Prepare(db);
  while (query.Step()) {
    rows.push_back({query.Int(0), query.Text(1), query.Text(2), query.Text(3), query.Text(4), query.Text(5),
                    query.Text(6), static_cast<int>(query.Int(7))});
  }
  return rows;
}

void ItemLines(PageLines& lines, const SubscriptionItem& item) {
  const std::string title = text::SanitizeInline(item.title);
  const std::string url = text::EscapeAttribute(text::SafeHttpUrl(item.url));
  const std::string website = text::EscapeAttribute(text::SafeHttpUrl(item.website));
  // zt 1 means already read and gets an empty cell. Any other value shows the new2.gif marker.
  lines.emplace_back(item.zt == 1 ? "<DIV class=contens>  <P class=cel_01>&nbsp;</P> <P class=\"cel_02 \">"
                                  : "<DIV class=contens> <P class=cel_01><img src=\"new2.gif\" border=0></P> "
                                    "<P class=\"cel_02 \">");
  lines.push_back(
      " <span style=\"vertical-align:middle;\"><img src=\"tridot.gif\" border=0></span><A href=\"" + url +
      "\" ");
  // The sanitized title holds no raw '"' once PlainTitle has run.
  lines.push_back("title=\"" + PlainTitle(title) + url + "\"  target=_blank>" + title +
                  "&nbsp;&nbsp; </A>   ");
  lines.emplace_back(
      " <SPAN style=\"PADDING-BOTTOM: 0px; PADDING-LEFT: 10px; PADDING-RIGHT: 10px; FONT-SIZE: "
      "12px; PADDING-TOP: 0px\">");
  lines.emplace_back("<SPAN class=cel02div>  </SPAN>   <SPAN class=gray> </SPAN> <SPAN class=red2> </SPAN> "
                     "</SPAN></P>");
  lines.push_back("<P class=\"cel_04  cloRed\"><a href=\"" + website + "\" target=_blank>" +
                  text::SanitizeInline(text::StripTags(item.source)) + "</a></P><P class=cel_03>" +
                  text::EscapeText(ItemDate(item.dtime)) + "</P><P class=cel_09>" +
                  text::EscapeText(item.topname) + "</P>");
  lines.emplace_back(" </DIV> ");
}

void CelLines(PageLines& lines) {
  lines.insert(lines.end(),
               {"<P class=cel_04>&nbsp;</P> ", "<P class=cel_03>&nbsp;</P>", "<P class=cel_09>&nbsp; </P>"});
}

} // namespace

void BuildSubscriptionPage(PageEnvironment& env) {
  ViewState& view = env.view;
  // Every kind other than 11 and 12 is treated as the full list, with its own header and folder
  // title.
  const bool all =
      view.viewKind != ViewState::SubscriptionCategory && view.viewKind != ViewState::SubscribedPage;
  const store::SqlText selection = Selection(view);
  const std::int64_t total = Count(env.db, view, selection);
  const int pageSize = env.settings.clsnum;
  view.pageCount = PageCountFor(total, pageSize);

  PageLines lines;
  // ItemLines adds 7 lines per item, so a page size of 20 reserves 64 + 140 = 204 lines. A
  // negative page size reserves 64.
  lines.reserve(64 + 7 * static_cast<std::size_t>(std::max(pageSize, 0)));
  Head(lines);
  TopStrip(lines, env.settings, text::ToLocalDateTime(env.now).second, env.topStrip);
  PageBanner(lines);
  // The subject is escaped once and used in both the count header and the folder title.
  const std::string subject = text::EscapeText(view.subject);
  CountHeader(lines, env.display.BrowserWidth(), kCountWidth,
              all ? "全部订阅新闻：" : subject + "当前订阅新闻：", total);
  lines.insert(lines.end(), {"</DIV></DIV> <br>",
                             "<DIV class=container align=center> <DIV style=\"MARGIN-TOP: 2px !important\" "
                             "class=\"allPosts allPosts2\">",
                             "<DIV class=posts_tit>", "<P class=cel_01>&nbsp;</P>"});
  lines.push_back(
      all ? "<P  align=left><B><span style=\"vertical-align:middle;\"><img src=\"folderopen.png\" "
            "border=0></span><font color=red>全部订阅信息</font> </B></P>"
          : "<P  align=left><B>　 <span style=\"vertical-align:middle;\"><img src=\"folderopen.png\" "
            "border=0></span><font color=red>" +
                subject + "</font> </B></P>");
  CelLines(lines);
  lines.emplace_back(" </DIV><DIV class=posts_list>");

  std::vector<std::int64_t> unread;
  for (const SubscriptionItem& item : Rows(env.db, selection, PagedSelect(total, pageSize, view.pageNo))) {
    ItemLines(lines, item);
    // Ids are collected while the lines are built, but their rows change only after the page text
    // is complete.
    if (item.zt == 0) unread.push_back(item.id);
  }

  lines.insert(lines.end(), {"</DIV></DIV> ", "<DIV class=posts_tit>"});
  lines.push_back(ForumPageBar(view.pageNo, view.pageCount));
  CelLines(lines);
  lines.insert(lines.end(), {" </DIV>", "  <br><br> </BODY></HTML>  "});

  // An item carries the new marker on the first page that shows it only.
  std::sort(unread.begin(), unread.end());
  // All updates commit together. If one throws, the transaction is not committed, and PublishPage
  // is never reached.
  store::Transaction transaction(env.db);
  for (const std::int64_t id : unread)
    env.db.Execute("update blogstab set zt=1 where id=?", id);
  transaction.Commit();
  // Publishing comes last, so the written file always matches a committed read state.
  PublishPage(env.appDir, env.display, lines, kSubscriptionPageFile);
}

} // namespace lanshan::pages

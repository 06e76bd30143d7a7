/*
 * Assembles the shared pieces of the portal-layout pages: the subject page start, the "more" link
 * and each block row. Both item lists of a row render through ItemLine, and ids of unread rows go
 * into the caller's vector so they can be marked read later. BlockRow writes the news column, then
 * the other-kinds column, then a separator table whose background image comes from the pieces.
 */
#include "core/pages/item_blocks.h"

#include "core/text/date_time.h"
#include "core/text/html_escape.h"

namespace lanshan::pages {

namespace {

// Only rows in state 0 are collected; when they are marked read is left to the caller.
void Items(PageLines& lines, const std::vector<ItemRow>& rows, ItemVariant variant,
           const ItemLineStyle& style, std::vector<std::int64_t>& unread) {
  for (const ItemRow& row : rows) {
    ItemLine(lines, row, variant, style);
    if (row.zt == 0) unread.push_back(row.id);
  }
}

} // namespace

std::string MoreLink(std::string_view scheme, const std::string& name) {
  // The name is escaped for the attribute, while the scheme is inserted as given.
  return "<a href=\"" + std::string(scheme) + ":" + text::EscapeAttribute(name) +
         "\" target=\"_blank\"><img src=\"more.gif\" border=0  "
         "style=\"position:absolute;bottom:5px;right:15px\"> </a>";
}

void SubjectPageStart(PageLines& lines, const PageEnvironment& env, std::string_view metaLine, int countWidth,
                      const std::string& name, std::int64_t total) {
  PageHead(lines, metaLine);
  TopStrip(lines, env.settings, text::ToLocalDateTime(env.now).second, env.topStrip);
  PageBanner(lines);
  // The name is escaped before it joins the fixed caption text.
  CountHeader(lines, env.display.BrowserWidth(), countWidth, text::EscapeText(name) + "当前新闻网页信息数：",
              total);
  CountHeaderEnd(lines);
}

void BlockRow(PageLines& lines, const BlockRowPieces& pieces, const std::vector<ItemRow>& news,
              const std::vector<ItemRow>& others, std::vector<std::int64_t>& unread) {
  lines.insert(lines.end(), {"<DIV class=webpage_content> ", "<DIV class=\"layout_col3 col3_lls\"> ",
                             "<DIV class=col_left> ", "<DIV class=col_main>  ", "<DIV class=ProductsTit>  "});
  lines.push_back(pieces.newsHeading);
  lines.insert(lines.end(),
               {"</DIV> ", "<DIV class=blank10></DIV>", "<DIV class=\"list fontgray font12\"> ", "<UL> "});
  Items(lines, news, ItemVariant::News, pieces.newsStyle, unread);
  lines.emplace_back(" </UL></DIV></DIV></DIV> ");

  lines.insert(lines.end(), {"<DIV class=col_middle>", "<DIV class=col_main>", "<DIV class=ProductsTit>"});
  lines.push_back(pieces.otherHeading);
  lines.insert(lines.end(),
               {"</DIV> ", "<DIV class=blank10></DIV>", "<DIV class=\"list fontgray font12\"> ", "<UL> "});
  Items(lines, others, ItemVariant::OtherKinds, pieces.otherStyle, unread);
  // These tags close the other-kinds column and the two wrappers opened at the start of the row.
  // Any change to the opening lines must keep them in step.
  lines.insert(lines.end(),
               {"</UL></DIV></DIV></DIV></DIV></DIV> ", " <table width=\"1000\" align=\"center\">",
                "<tr><td height=\"18\" background=\"" + pieces.separatorImage +
                    "\" style=\"background-repeat:repeat-x\">&nbsp;</td>",
                "</tr></table> "});
}

} // namespace lanshan::pages

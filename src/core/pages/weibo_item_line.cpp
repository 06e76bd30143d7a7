/*
 * Writes one microblog as two HTML lines. The first opens a list item with the sanitized author,
 * and its form depends on read state and place. The second holds the item's text, with image
 * addresses rewritten for the host, and the escaped date; its spacing depends on place only.
 */
#include "core/pages/weibo_item_line.h"

#include "core/pages/item_line.h"
#include "core/text/html_escape.h"
#include "core/text/html_sanitizer.h"

namespace lanshan::pages {

void WeiboItemLine(PageLines& lines, const WeiboItem& item, WeiboPlace place, int runningNumber,
                   const WeiboImageHost& host) {
  const bool portal = place == WeiboPlace::PortalLeft || place == WeiboPlace::PortalMiddle;
  const std::string source = text::SanitizeInline(item.source);
  // An unread item gets the new-marker image and no id, even on the portal, so `runningNumber`
  // ends up in the page only for read items.
  if (item.zt == 0) {
    lines.push_back("<LI><img border=0 src=new2.gif> " + source);
  } else if (portal) {
    lines.push_back("<LI id=\"" + std::to_string(runningNumber) + "\"> " + source);
  } else {
    lines.push_back("<LI> " + source);
  }

  const std::string body = RewriteWeiboImages(item.nrzy, host);
  const std::string date = text::EscapeText(ItemDate(item.dtime));
  switch (place) {
  case WeiboPlace::PortalLeft:
    lines.push_back("&nbsp;&nbsp; <br>" + body + "&nbsp;&nbsp;&nbsp;" + date + " </LI><br><br>");
    break;
  case WeiboPlace::PortalMiddle:
  case WeiboPlace::Keyword:
    lines.push_back("&nbsp;&nbsp; <br>" + body + "&nbsp;&nbsp;&nbsp;" + date + " </LI><br><br> ");
    break;
  case WeiboPlace::Category:
    lines.push_back("&nbsp;&nbsp;<br> " + body + "&nbsp;&nbsp;&nbsp;" + date + " </LI><br><br> ");
    break;
  }
}

} // namespace lanshan::pages

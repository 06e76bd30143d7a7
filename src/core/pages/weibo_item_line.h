#pragma once
// One microblog in a list: its author, then its text with the date.

#include "core/pages/page_lines.h"
#include "core/pages/weibo_images.h"

#include <cstdint>
#include <string>

namespace lanshan::pages {

// A microblog as the pages read it; every text raw from the web.
struct WeiboItem {
  std::int64_t id = 0;
  std::string source; // the author
  std::string nrzy;   // the microblog's HTML
  std::string dtime;  // "yyyy-mm-dd hh:mm:ss"
  int zt = 0;         // 0 unread
};

// Where the item stands; each place ends its lines a little differently.
enum class WeiboPlace { PortalLeft, PortalMiddle, Category, Keyword };

// Appends the item's two lines. `runningNumber` (from 1, every item of the
// page counted) becomes the id of a read item on the portal. Marking the
// item read is the caller's.
void WeiboItemLine(PageLines& lines, const WeiboItem& item, WeiboPlace place, int runningNumber,
                   const WeiboImageHost& host);

} // namespace lanshan::pages

#pragma once
// Fixed line groups shared by the portal-layout pages. Each appends lines
// exactly as the pages have always been written (spaces included).

#include "core/settings/settings.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lanshan::pages {

using PageLines = std::vector<std::string>;

// Line 3 of the head as the portal page writes it.
inline constexpr char kPortalMetaLine[] =
    "<META content=\"text/html;charset=gbk\";   http-equiv=Content-Type>";

// The twelve head lines; metaLine replaces line 3 (category and keyword pages
// write it with other spacing).
void PageHead(PageLines& lines, std::string_view metaLine = kPortalMetaLine);

// Addresses of the two strips shown above the banner (relative to image/).
// There is no ticker until news.ini names one.
struct TopStripAddresses {
  std::string announcement = "lanshannews.htm";
  std::string ticker;
};

// The addresses news.ini names in [hosts] ("announcement", "ticker") when
// IsAcceptedStripAddress takes them, else our own pages.
TopStripAddresses LoadTopStripAddresses(const std::string& iniPath);

// Nothing when a proxy is set; otherwise the ticker (showstock and an address,
// seconds not a multiple of 3) or the announcement (seconds a multiple of 3).
void TopStrip(PageLines& lines, const settings::Settings& settings, int second,
              const TopStripAddresses& addresses);

// "<DIV id=webpage_content7>" and the title banner.
void PageBanner(PageLines& lines);

// Left edge of the count line for a browser `browserWidth` pixels wide.
int CountLineLeft(int browserWidth);

// The count line; `caption` is HTML written before the count (escape any
// user text in it), `boxWidth` the line's width in pixels (630 or 430).
void CountHeader(PageLines& lines, int browserWidth, int boxWidth, std::string_view caption,
                 std::int64_t total);

// "</DIV></DIV> <br>" and "<DIV class=clear></DIV>" after the count line.
void CountHeaderEnd(PageLines& lines);

// The seven closing lines from " <DIV class=clear></DIV>  " to "</HTML> ".
void PageClosing(PageLines& lines);

// The same without the first line, for pages that end with a page bar (the
// bar is a clear block of its own).
void PageClosingAfterBar(PageLines& lines);

} // namespace lanshan::pages

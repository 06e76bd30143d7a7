#pragma once
// Which addresses news.ini may name for the strips above the banner. They
// load into the portal's frames, so anything that could run or embed content
// of its own (javascript:, data:, file:, a path out of image/) is refused.

#include <string_view>

namespace lanshan::pages {

// An absolute http(s) address, or a file of the image folder named relative
// to it ("news.htm", "strips/ticker.htm"): letters, digits, '.', '_', '-'
// and '/' between names, no ".." and no leading '/'.
bool IsAcceptedStripAddress(std::string_view address);

} // namespace lanshan::pages

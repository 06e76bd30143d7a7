/*
 * Measures and cuts UTF-8 text in GBK width units, stepping by whole code points with
 * NextCodePoint.
 */
#include "core/text/gbk_width.h"

#include "core/text/utf8.h"

namespace lanshan::text {

std::size_t GbkWidth(std::string_view utf8) {
  std::size_t width = 0;
  std::size_t pos = 0;
  while (pos < utf8.size())
    width += GbkWidthOf(NextCodePoint(utf8, pos));
  return width;
}

std::string_view CutToGbkWidth(std::string_view utf8, std::size_t width) {
  std::size_t used = 0;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    std::size_t next = pos;
    const std::size_t w = GbkWidthOf(NextCodePoint(utf8, next));
    // Stops before the character that would overflow: "ab中" cut to 3 gives "ab".
    if (used + w > width) break;
    used += w;
    pos = next;
  }
  return utf8.substr(0, pos);
}

} // namespace lanshan::text

#pragma once
// Text is measured as its GBK form would be: 1 per code point below 0x80,
// 2 for any other, so widths match what the pages were designed around.

#include <cstddef>
#include <string_view>

namespace lanshan::text {

inline std::size_t GbkWidthOf(char32_t cp) {
  return cp < 0x80 ? 1 : 2;
}

std::size_t GbkWidth(std::string_view utf8);

// The longest leading part of the text whose GBK width is at most `width`,
// ending on a character boundary.
std::string_view CutToGbkWidth(std::string_view utf8, std::size_t width);

} // namespace lanshan::text

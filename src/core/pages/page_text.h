#pragma once
// Measures and cuts for item titles. Widths are GBK widths: a character
// outside ASCII counts as two bytes, so a Chinese character is width 1 and a
// Latin letter ½.

#include <cstddef>
#include <string>
#include <string_view>

namespace lanshan::pages {

// Removes tags the way the pages always have: while the text holds both "<"
// and ">", a ">" before the first "<" goes, otherwise the first "<" through
// the first ">" goes; then every "&nbsp;" (any case) goes. Linear time.
std::string StripTags(std::string_view text);

// Half the GBK byte count of the visible characters of StripTags(text);
// spaces and control characters do not count.
int DisplayWidth(std::string_view text);

// Keeps characters until, outside a tag, the kept text's width plus
// sourceWidth exceeds 25; never splits a character; closes an <em> left open.
std::string ShortenTitle(std::string_view title, int sourceWidth);

// Overlapping occurrences of `part`; after each match only the next 2000
// bytes (GBK width) are searched further.
int CountOccurrences(std::string_view part, std::string_view text);

} // namespace lanshan::pages

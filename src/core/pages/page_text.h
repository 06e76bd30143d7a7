#pragma once
// Measures and cuts for item titles. Widths are GBK widths: a character
// outside ASCII counts as two bytes, so a Chinese character is width 1 and a
// Latin letter ½.

#include <cstddef>
#include <string>
#include <string_view>

#include "core/text/tag_removal.h"
#include "core/text/text_search.h"

namespace lanshan::pages {

// StripTags and CountOccurrences serve the crawlers as well; they live with
// the other text helpers.
using text::CountOccurrences;
using text::StripTags;

// Half the GBK byte count of the visible characters of StripTags(text);
// spaces and control characters do not count, a character reference counts
// as the character it shows.
int DisplayWidth(std::string_view text);

// Keeps characters until, outside a tag, the kept text's width plus
// sourceWidth exceeds 25; never splits a character or a character reference;
// closes an <em> left open.
std::string ShortenTitle(std::string_view title, int sourceWidth);

// The longest leading part of sanitized text whose GBK width is at most
// `width`; a character reference is one character of the width of the one it
// shows and is never split. Tags are measured as text (sanitize the result).
std::string_view CutToShownWidth(std::string_view markup, std::size_t width);

} // namespace lanshan::pages

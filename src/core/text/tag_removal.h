#pragma once
// Removing markup from fragments cut out of web pages. Each function gives
// the result of deleting one tag or element at a time and searching again
// from the front, but builds it in one pass, so any input is linear.

#include <cstddef>
#include <string>
#include <string_view>

namespace lanshan::text {

// Deletes each "<" through the first ">" after it; a "<" with no ">" after it
// ends the work and stays, with the rest of the text.
std::string RemoveTags(std::string_view text);

// As RemoveTags, and while the text still holds a "<", a ">" standing before
// it is deleted on its own.
std::string RemoveTagsAndStrays(std::string_view text);

// RemoveTagsAndStrays, then every "&nbsp;" (any case) deleted.
std::string StripTags(std::string_view text);

// Deletes whole elements: from an `open` marker (any case) through the end of
// the first `close` marker after it, searching from the front again after each
// deletion, at most `maxCount` times. `open` begins with "<" and holds no other
// "<"; `close` begins with "<".
std::string RemoveElements(std::string_view text, std::string_view open, std::string_view close,
                           std::size_t maxCount);

// Deletes "<a " … "</a>" elements, at most 1001 of them.
std::string RemoveAnchors(std::string_view text);

// Everything after the first "href=" up to the next ">" (later attributes
// included), quotes removed, blanks trimmed; "" without "href=" or ">".
std::string ExtractHref(std::string_view fragment);

} // namespace lanshan::text

#pragma once
// Character references as the sanitizer keeps them, so that code cutting or
// filtering sanitized text can treat "&amp;" or "&#x4E2D;" as the one
// character it shows.

#include <cstddef>
#include <string_view>

namespace lanshan::text {

// Length of the reference starting at `pos` (which holds '&'): "&name;" with
// up to 32 letters and digits, "&#digits;" or "&#xhex;" with up to 8 digits.
// 0 when there is none there.
std::size_t CharacterReferenceLength(std::string_view s, std::size_t pos);

// The code point a numeric reference names; 0 for a named reference or a
// value above U+10FFFF.
char32_t NumericReferenceValue(std::string_view reference);

// The character a reference shows, near enough for measuring: numeric ones
// their value (U+FFFD when out of range), amp lt gt quot apos nbsp (any case)
// theirs, any other name U+FFFD, standing for one character outside ASCII.
char32_t ShownCodePoint(std::string_view reference);

// Embedding, override and isolate controls (U+202A–U+202E, U+2066–U+2069):
// one of them in a title can show the rest of the line reversed.
inline bool IsBidiControl(char32_t cp) {
  return (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069);
}

} // namespace lanshan::text

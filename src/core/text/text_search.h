#pragma once
// Marker searches and small text edits used by every collector. Text is
// UTF-8; positions are 0-based byte offsets and "absent" is npos. Matches
// always begin on a character boundary.

#include <cstddef>
#include <string>
#include <string_view>

namespace lanshan::text {

inline constexpr std::size_t kNotFound = std::string_view::npos;

// The first position >= start where `needle` occurs, ASCII letters compared
// without case, other bytes exactly; kNotFound for an empty needle or none.
std::size_t FindTextNoCase(std::string_view needle, std::string_view text, std::size_t start = 0);

inline bool ContainsNoCase(std::string_view text, std::string_view needle) {
  return FindTextNoCase(needle, text) != kNotFound;
}

// The text between the first start marker and the first end marker, the end
// marker searched from the beginning of the source (not after the start
// marker). An absent or earlier end marker gives "". An absent start marker
// begins the cut at the GBK width of the start marker less one.
std::string CutBetween(std::string_view source, std::string_view startMarker, std::string_view endMarker);

// Blanks (space and control characters) removed from both ends.
std::string_view TrimBlanks(std::string_view text);

// A copy with A-Z lowered; other bytes untouched.
std::string AsciiLower(std::string_view text);

bool StartsWithNoCase(std::string_view text, std::string_view prefix);

// One left-to-right pass: every occurrence is replaced and the replacement is
// not searched again.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
std::string ReplaceAllNoCase(std::string_view text, std::string_view from, std::string_view to);

// Optional sign and decimal digits that fit a 32-bit int.
bool IsInt32Text(std::string_view text);

// Overlapping exact occurrences of `part`; after each one only the next 2000
// GBK width units, starting one character after the match, are searched.
int CountOccurrences(std::string_view part, std::string_view text);

} // namespace lanshan::text

#pragma once
// Near-duplicate test of titles: an edit distance over characters divided by
// the larger GBK width, so unrelated Chinese titles land near 0.5 and equal
// titles at 1.0.

#include <cstddef>
#include <string>
#include <string_view>

namespace lanshan::text {

// Levenshtein distance over code points (invalid bytes read as U+FFFD).
// Bit-parallel: about (shorter length / 64) word operations per character of
// the longer text.
std::size_t EditDistance(std::string_view a, std::string_view b);

// The titles as they are compared: highlight tags and punctuation deleted
// (ASCII case ignored); the stored title also loses its ordinary spaces.
std::string CleanNewTitle(std::string_view title);
std::string CleanStoredTitle(std::string_view title);

// Cleaned GBK widths more than this apart give 0.5 without a distance.
inline constexpr std::size_t kTitleWidthSlack = 8;

// 1 - EditDistance / (larger GBK width) on the cleaned titles, or 0.5 when
// their widths differ by more than kTitleWidthSlack.
double TitleSimilarity(std::string_view newTitle, std::string_view storedTitle);

} // namespace lanshan::text

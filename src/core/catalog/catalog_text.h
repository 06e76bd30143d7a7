#pragma once
// How typed category, keyword and folder names are stored.

#include <string>
#include <string_view>

namespace lanshan::catalog {

// Apostrophes, ASCII spaces and question marks removed, then trimmed.
// Used for categories and favourite folders alike.
std::string CleanCategoryName(std::string_view typed);

// Trimmed, apostrophes and question marks removed, and one pass that turns
// two ASCII spaces, the ideographic space and both commas into one space each
// (so several terms end up separated by spaces); trimmed again at the end so
// a trailing comma leaves no blank behind.
std::string CleanKeywordText(std::string_view typed);

} // namespace lanshan::catalog

#pragma once
// Keyword tests on collected text. A keyword is split into words at blanks
// (space and control characters); a word that begins with a double quote runs
// to the closing quote (or the end) and may hold blanks; the quotes are not
// part of it. Matching ignores ASCII case.

#include <string>
#include <string_view>
#include <vector>

namespace lanshan::text {

std::vector<std::string> SplitKeywordWords(std::string_view keyword);

// True when every word occurs in the text; a keyword without words is true.
bool ContainsAllWords(std::string_view keyword, std::string_view text);

// Each word in turn: every occurrence becomes "<em>" + word + "</em>", the
// word spelled as in the keyword. A later word is not searched inside what an
// earlier one highlighted, so the result stays proportional to the text
// however many words repeat or match the tags.
std::string HighlightWords(std::string_view text, std::string_view keyword);

} // namespace lanshan::text

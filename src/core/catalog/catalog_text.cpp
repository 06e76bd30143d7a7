/*
 * Normalizes names the user types before they are stored. RemoveChars copies the text without any
 * listed byte. Category names lose apostrophes, spaces and question marks before trimming. Keyword
 * text is trimmed, stripped, has its separators turned into spaces, and is trimmed again.
 */
#include "core/catalog/catalog_text.h"

#include "core/text/text_search.h"

namespace lanshan::catalog {

namespace {

std::string RemoveChars(std::string_view text, std::string_view unwanted) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (unwanted.find(c) == std::string_view::npos) out += c;
  return out;
}

} // namespace

std::string CleanCategoryName(std::string_view typed) {
  return std::string(text::TrimBlanks(RemoveChars(typed, "' ?")));
}

std::string CleanKeywordText(std::string_view typed) {
  std::string out = RemoveChars(text::TrimBlanks(typed), "'?");
  out = text::ReplaceAll(out, "  ", " ");
  out = text::ReplaceAll(out, "\xE3\x80\x80", " "); // ideographic space
  out = text::ReplaceAll(out, ",", " ");
  out = text::ReplaceAll(out, "\xEF\xBC\x8C", " "); // full-width comma
  return std::string(text::TrimBlanks(out));
}

} // namespace lanshan::catalog

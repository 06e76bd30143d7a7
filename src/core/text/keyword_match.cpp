#include "text/keyword_match.h"

#include "text/text_search.h"

namespace lanshan::text {

namespace {

bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

} // namespace

std::vector<std::string> SplitKeywordWords(std::string_view keyword) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < keyword.size()) {
    if (IsBlank(keyword[i])) {
      ++i;
      continue;
    }
    std::size_t end = 0;
    std::string_view word;
    if (keyword[i] == '"') {
      end = keyword.find('"', i + 1);
      if (end == std::string_view::npos) end = keyword.size();
      word = keyword.substr(i + 1, end - i - 1);
      i = end + 1;
    } else {
      end = i;
      while (end < keyword.size() && !IsBlank(keyword[end]))
        ++end;
      word = keyword.substr(i, end - i);
      i = end;
    }
    if (!word.empty()) words.emplace_back(word);
  }
  return words;
}

bool ContainsAllWords(std::string_view keyword, std::string_view text) {
  for (const std::string& word : SplitKeywordWords(keyword)) {
    if (FindTextNoCase(word, text) == kNotFound) return false;
  }
  return true;
}

std::string HighlightWords(std::string_view text, std::string_view keyword) {
  std::string result(text);
  for (const std::string& word : SplitKeywordWords(keyword))
    result = ReplaceAllNoCase(result, word, "<em>" + word + "</em>");
  return result;
}

} // namespace lanshan::text

/*
 * Splits a keyword into words, then uses FindTextNoCase both to test that every word occurs and to
 * wrap each occurrence in <em> tags. Highlighting keeps the text as a list of plain and
 * highlighted pieces. That list is rebuilt once per word and joined only at the end.
 */
#include "core/text/keyword_match.h"

#include "core/text/text_search.h"

namespace lanshan::text {

namespace {

bool IsBlank(char c) {
  // Every byte up to space is blank; UTF-8 lead and continuation bytes are above 0x7F, so they
  // never are.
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
      // With no closing quote, `end` is the size, so `i` passes it and the loop ends.
      i = end + 1;
    } else {
      end = i;
      while (end < keyword.size() && !IsBlank(keyword[end]))
        ++end;
      word = keyword.substr(i, end - i);
      i = end;
    }
    // Empty words are dropped, so `a "b c" ""` gives the two words a and b c.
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
  const std::vector<std::string> words = SplitKeywordWords(keyword);
  // The text as plain pieces and highlighted words; later words search only
  // the plain pieces, so no word is found inside the tags another inserted.
  struct Piece {
    std::string_view plain;
    const std::string* word = nullptr;
  };
  std::vector<Piece> pieces{{text}};
  for (const std::string& word : words) {
    std::vector<Piece> next;
    next.reserve(pieces.size());
    for (const Piece& piece : pieces) {
      if (piece.word) {
        next.push_back(piece);
        continue;
      }
      std::size_t pos = 0;
      for (std::size_t hit = FindTextNoCase(word, piece.plain); hit != kNotFound;
           hit = FindTextNoCase(word, piece.plain, pos)) {
        if (hit > pos) next.push_back({piece.plain.substr(pos, hit - pos)});
        // The piece points into `words`, which outlives `pieces`. The output uses the keyword's
        // spelling, so "Cat cat" with keyword CAT gives "<em>CAT</em> <em>CAT</em>".
        next.push_back({{}, &word});
        pos = hit + word.size();
      }
      if (pos < piece.plain.size()) next.push_back({piece.plain.substr(pos)});
    }
    pieces = std::move(next);
  }
  std::string result;
  result.reserve(text.size());
  for (const Piece& piece : pieces) {
    if (piece.word)
      result.append("<em>").append(*piece.word).append("</em>");
    else
      result.append(piece.plain);
  }
  return result;
}

} // namespace lanshan::text

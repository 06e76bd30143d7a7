/*
 * Each function scans the text once, copying kept bytes into an output string. RemoveElements
 * emulates deleting one element and searching again from the front. After a deletion, the
 * already-kept output and the remaining text are joined, so OpenAcrossJoin checks whether an open
 * marker now spans that join. If one does, the output is cut back to where it begins.
 */
#include "core/text/tag_removal.h"

#include "core/text/text_search.h"

#include <algorithm>

namespace lanshan::text {

namespace {

constexpr std::size_t kMaxAnchorDeletions = 1001;

// The position in `done` where an `open` marker begins that runs on into
// `rest` (a deletion joined the two halves), or kNotFound.
std::size_t OpenAcrossJoin(std::string_view done, std::string_view rest, std::string_view open) {
  // k is how much of `open` lies at the end of `done`, and trying the longest first finds the
  // earliest start. With done "ab<", rest "a x</a>" and open "<a ", k = 1 matches and 2 is
  // returned.
  const std::size_t longest = std::min(done.size(), open.size() - 1);
  for (std::size_t k = longest; k >= 1; --k) {
    if (StartsWithNoCase(done.substr(done.size() - k), open.substr(0, k)) &&
        StartsWithNoCase(rest, open.substr(k)))
      return done.size() - k;
  }
  return kNotFound;
}

} // namespace

std::string RemoveTags(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (true) {
    const std::size_t open = text.find('<', pos);
    const std::size_t close = open == kNotFound ? kNotFound : text.find('>', open);
    if (close == kNotFound) break;
    out.append(text.substr(pos, open - pos));
    pos = close + 1;
  }
  out.append(text.substr(pos));
  return out;
}

std::string RemoveTagsAndStrays(std::string_view text) {
  // Searched once in the input: "a>b<c" drops the ">" that stands before the last "<" and gives
  // "ab<c".
  const std::size_t lastOpen = text.rfind('<');
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '<') {
      const std::size_t close = text.find('>', i + 1);
      // An unclosed "<" stops the loop here; it stays, with all text after it, through the final
      // append.
      if (close == kNotFound) break;
      i = close + 1;
      continue;
    }
    // A ">" goes on its own only while some "<" still follows it.
    if (!(c == '>' && lastOpen != kNotFound && lastOpen > i)) out.push_back(c);
    ++i;
  }
  out.append(text.substr(i));
  return out;
}

std::string StripTags(std::string_view text) {
  return ReplaceAllNoCase(RemoveTagsAndStrays(text), "&nbsp;", "");
}

std::string RemoveElements(std::string_view text, std::string_view open, std::string_view close,
                           std::size_t maxCount) {
  if (open.empty() || close.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  // Each pass removes one element, so maxCount 0 returns the text unchanged; a missing close
  // marker ends the work and keeps the rest.
  for (std::size_t removed = 0; removed < maxCount; ++removed) {
    const std::string_view rest = text.substr(pos);
    const std::size_t joined = OpenAcrossJoin(out, rest, open);
    if (joined != kNotFound) {
      // The close marker cannot start inside the open marker, so it is in `rest`.
      const std::size_t end = FindTextNoCase(close, text, pos);
      if (end == kNotFound) break;
      // The front part of the open marker was already copied, so the output is cut back to where
      // that marker began.
      out.resize(joined);
      pos = end + close.size();
      continue;
    }
    const std::size_t start = FindTextNoCase(open, text, pos);
    if (start == kNotFound) break;
    const std::size_t end = FindTextNoCase(close, text, start);
    if (end == kNotFound) break;
    out.append(text.substr(pos, start - pos));
    pos = end + close.size();
  }
  out.append(text.substr(pos));
  return out;
}

std::string RemoveAnchors(std::string_view text) {
  return RemoveElements(text, "<a ", "</a>", kMaxAnchorDeletions);
}

std::string ExtractHref(std::string_view fragment) {
  const std::size_t a = FindTextNoCase("href=", fragment);
  if (a == kNotFound) return {};
  const std::size_t b = FindTextNoCase(">", fragment, a);
  if (b == kNotFound) return {};
  std::string value;
  for (const char c : fragment.substr(a + 5, b - a - 5)) {
    if (c != '"' && c != '\'') value.push_back(c);
  }
  return std::string(TrimBlanks(value));
}

} // namespace lanshan::text

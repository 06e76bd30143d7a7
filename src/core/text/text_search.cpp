/*
 * Case-insensitive byte searches over UTF-8, and the edits built on them. FindTextNoCase compares
 * ASCII letters without case and every other byte exactly. It scans every byte, or only the
 * positions NextCodePoint reaches when the needle starts with a continuation byte. The replace,
 * cut and count functions below build on it or on std::string_view::find.
 */
#include "core/text/text_search.h"

#include "core/text/gbk_width.h"
#include "core/text/utf8.h"

#include <cstring>
#include <limits>

namespace lanshan::text {

namespace {

constexpr std::size_t kOccurrenceWindow = 2000;

inline unsigned char Lower(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

inline bool IsContinuationByte(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

bool MatchesAt(std::string_view text, std::size_t pos, std::string_view needle) {
  for (std::size_t i = 0; i < needle.size(); ++i) {
    if (Lower(static_cast<unsigned char>(text[pos + i])) != Lower(static_cast<unsigned char>(needle[i])))
      return false;
  }
  return true;
}

} // namespace

std::size_t FindTextNoCase(std::string_view needle, std::string_view text, std::size_t start) {
  // Rejects a start beyond the text before subtracting, so the size arithmetic cannot wrap; `last`
  // is the final position where a whole needle still fits.
  if (needle.empty() || start > text.size() || text.size() - start < needle.size()) return kNotFound;
  const std::size_t last = text.size() - needle.size();
  const auto first = Lower(static_cast<unsigned char>(needle[0]));
  if (IsContinuationByte(first)) {
    // Only a broken needle starts mid-sequence: try just the positions the
    // character walk reaches.
    for (std::size_t pos = start; pos <= last;) {
      if (MatchesAt(text, pos, needle)) return pos;
      NextCodePoint(text, pos);
    }
    return kNotFound;
  }
  // Any byte that is not a continuation byte starts a character, so a plain
  // scan never matches inside one.
  const bool letter = first >= 'a' && first <= 'z';
  const auto upper = static_cast<unsigned char>(letter ? first - ('a' - 'A') : first);
  for (std::size_t pos = start; pos <= last; ++pos) {
    if (!letter) {
      const void* hit = std::memchr(text.data() + pos, first, last - pos + 1);
      if (!hit) return kNotFound;
      pos = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
    } else {
      const auto c = static_cast<unsigned char>(text[pos]);
      if (c != first && c != upper) continue;
    }
    if (MatchesAt(text, pos, needle)) return pos;
  }
  return kNotFound;
}

std::string CutBetween(std::string_view source, std::string_view startMarker, std::string_view endMarker) {
  // Both markers are searched from the start of the source, and an empty end marker counts as
  // absent.
  const std::size_t end = endMarker.empty() ? kNotFound : source.find(endMarker);
  if (end == kNotFound) return {};
  const std::size_t start = startMarker.empty() ? kNotFound : source.find(startMarker);
  std::size_t begin = 0;
  if (start != kNotFound) {
    begin = start + startMarker.size();
  } else {
    const std::size_t width = GbkWidth(startMarker);
    // Without the start marker, the cut begins after the prefix CutToGbkWidth gives for the
    // marker's GBK width less one; a zero width begins at 0.
    begin = width == 0 ? 0 : CutToGbkWidth(source, width - 1).size();
  }
  if (end <= begin) return {};
  return std::string(source.substr(begin, end - begin));
}

std::string_view TrimBlanks(std::string_view text) {
  std::size_t b = 0;
  std::size_t e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= ' ')
    ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ')
    --e;
  return text.substr(b, e - b);
}

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    c = static_cast<char>(Lower(static_cast<unsigned char>(c)));
  return out;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && MatchesAt(text, 0, prefix);
}

namespace {

template <class Find>
std::string ReplaceWith(std::string_view text, std::string_view from, std::string_view to, Find find) {
  // An empty `from` would match everywhere and never advance, so the text is returned as is.
  if (from.empty()) return std::string(text);
  std::size_t hit = find(text, 0);
  if (hit == kNotFound) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (hit != kNotFound) {
    out.append(text.substr(pos, hit - pos));
    out.append(to);
    pos = hit + from.size();
    hit = find(text, pos);
  }
  out.append(text.substr(pos));
  return out;
}

} // namespace

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  return ReplaceWith(text, from, to, [from](std::string_view t, std::size_t p) { return t.find(from, p); });
}

std::string ReplaceAllNoCase(std::string_view text, std::string_view from, std::string_view to) {
  return ReplaceWith(text, from, to,
                     [from](std::string_view t, std::size_t p) { return FindTextNoCase(from, t, p); });
}

bool IsInt32Text(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // A lone sign or an empty text is not a number.
  if (i == text.size()) return false;
  long long value = 0;
  // The limit is 2147483648 after a minus sign and 2147483647 otherwise. It is checked after every
  // digit, so the long long never overflows: "-2147483648" passes and "2147483648" fails.
  const long long limit =
      negative ? -static_cast<long long>(std::numeric_limits<int>::min()) : std::numeric_limits<int>::max();
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
    if (value > limit) return false;
  }
  return true;
}

int CountOccurrences(std::string_view part, std::string_view text) {
  if (part.empty()) return 0;
  int count = 0;
  std::size_t found = text.find(part);
  while (found != kNotFound) {
    ++count;
    std::size_t offset = found;
    // The next search starts one character past this match's start, so matches may overlap: "aa"
    // occurs twice in "aaa".
    NextCodePoint(text, offset);
    found = text.find(part, offset);
    if (found == kNotFound) break;
    // The next match counts only when it lies wholly inside the window.
    const std::size_t matchEnd = found + part.size();
    // Width is summed from that character to the end of the next match, stopping once it passes
    // 2000; a match that ends beyond the window ends the count.
    std::size_t pos = offset;
    std::size_t width = 0;
    while (pos < matchEnd && width <= kOccurrenceWindow)
      width += GbkWidthOf(NextCodePoint(text, pos));
    if (width > kOccurrenceWindow) break;
  }
  return count;
}

} // namespace lanshan::text

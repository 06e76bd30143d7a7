#include "core/pages/page_text.h"

#include "core/text/character_reference.h"
#include "core/text/gbk_width.h"
#include "core/text/utf8.h"

#include <cctype>

namespace lanshan::pages {

namespace {

constexpr int kTitleWidthLimit = 25;

// Bytes the GBK-era measure counts for one character (before halving).
int CountedBytes(char32_t cp) {
  if (cp <= 0x20) return 0;
  return cp < 0x80 ? 1 : 2;
}

// Bytes counted for a character reference: those of the character it shows,
// as if the title were plain text; a no-break space is taken out, as
// StripTags takes it out.
int ReferenceBytes(std::string_view reference) {
  const char32_t shown = text::ShownCodePoint(reference);
  return shown == 0xA0 ? 0 : CountedBytes(shown);
}

// Tags that open and close in turn, with no ">" outside a tag and no "<"
// inside one: for such text StripTags keeps exactly the text between tags,
// so widths can be kept up to date character by character.
bool HasSimpleMarkup(std::string_view text) {
  bool inTag = false;
  for (const char c : text) {
    if (c == '<') {
      if (inTag) return false;
      inTag = true;
    } else if (c == '>') {
      if (!inTag) return false;
      inTag = false;
    }
  }
  return true;
}

std::size_t ReferenceAt(std::string_view s, std::size_t pos) {
  return s[pos] == '&' ? text::CharacterReferenceLength(s, pos) : 0;
}

// Every "&" starts a whole reference, as in sanitized text: removing tags and
// "&nbsp;" then never joins pieces into a new reference.
bool HasOnlyWholeReferences(std::string_view text) {
  for (std::size_t pos = text.find('&'); pos != std::string_view::npos; pos = text.find('&', pos + 1)) {
    if (ReferenceAt(text, pos) == 0) return false;
  }
  return true;
}

std::size_t CountPlain(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t pos = text.find(part); pos != std::string_view::npos;
       pos = text.find(part, pos + part.size()))
    ++count;
  return count;
}

} // namespace

int DisplayWidth(std::string_view text) {
  const std::string stripped = StripTags(text);
  int bytes = 0;
  std::size_t pos = 0;
  while (pos < stripped.size()) {
    if (const std::size_t reference = ReferenceAt(stripped, pos); reference > 0) {
      bytes += ReferenceBytes(std::string_view(stripped).substr(pos, reference));
      pos += reference;
    } else {
      bytes += CountedBytes(text::NextCodePoint(stripped, pos));
    }
  }
  return bytes / 2;
}

std::string ShortenTitle(std::string_view title, int sourceWidth) {
  std::string result;
  const bool simple = HasSimpleMarkup(title) && HasOnlyWholeReferences(title);
  int bytes = 0; // counted bytes of the text outside tags, kept up to date when simple
  std::size_t less = 0;
  std::size_t greater = 0;
  std::size_t pos = 0;
  while (pos < title.size()) {
    const std::size_t start = pos;
    // A reference is one character of the shown text: appended and measured
    // whole, so a cut never leaves "&am" behind.
    const std::size_t reference = less == greater ? ReferenceAt(title, pos) : 0;
    if (reference > 0) {
      pos += reference;
      if (simple) bytes += ReferenceBytes(title.substr(start, reference));
    } else {
      const char32_t cp = text::NextCodePoint(title, pos);
      if (cp == '<') {
        ++less;
      } else if (cp == '>') {
        ++greater;
      } else if (simple && less == greater) {
        bytes += CountedBytes(cp);
      }
    }
    result.append(title.substr(start, pos - start));
    if (less != greater) continue;
    // Odd markup or a stray "&" has no running measure; it is measured whole
    // (rare, and only for text that did not pass the sanitizer).
    const int width = simple ? bytes / 2 : DisplayWidth(result);
    if (width + sourceWidth > kTitleWidthLimit) break;
  }
  if (CountPlain(result, "</em>") < CountPlain(result, "<em>")) result += "</em>";
  return result;
}

std::string_view CutToShownWidth(std::string_view markup, std::size_t width) {
  std::size_t used = 0;
  std::size_t pos = 0;
  while (pos < markup.size()) {
    std::size_t next = pos;
    std::size_t w = 0;
    if (const std::size_t reference = ReferenceAt(markup, pos); reference > 0) {
      next += reference;
      w = text::GbkWidthOf(text::ShownCodePoint(markup.substr(pos, reference)));
    } else {
      w = text::GbkWidthOf(text::NextCodePoint(markup, next));
    }
    if (used + w > width) break;
    used += w;
    pos = next;
  }
  return markup.substr(0, pos);
}

} // namespace lanshan::pages

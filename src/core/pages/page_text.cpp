#include "pages/page_text.h"

#include "text/gbk_width.h"
#include "text/utf8.h"

#include <cctype>

namespace lanshan::pages {

namespace {

constexpr int kTitleWidthLimit = 25;

// Bytes the GBK-era measure counts for one character (before halving).
int CountedBytes(char32_t cp) {
  if (cp <= 0x20) return 0;
  return cp < 0x80 ? 1 : 2;
}

bool IsNbsp(std::string_view s) {
  static constexpr std::string_view kNbsp = "&nbsp;";
  if (s.size() != kNbsp.size()) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(s[i])) != kNbsp[i]) return false;
  }
  return true;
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

// Width of the text outside tags as it grows, with "&nbsp;" taken out.
class RunningWidth {
public:
  void Add(char32_t cp) {
    bytes_ += CountedBytes(cp);
    if (cp >= 0x80) {
      tail_.clear();
      return;
    }
    tail_.push_back(static_cast<char>(cp));
    if (tail_.size() > 6) tail_.erase(tail_.begin());
    if (IsNbsp(tail_)) {
      bytes_ -= 6;
      tail_.clear();
    }
  }
  int Width() const { return bytes_ / 2; }

private:
  int bytes_ = 0;
  std::string tail_;
};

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
  while (pos < stripped.size())
    bytes += CountedBytes(text::NextCodePoint(stripped, pos));
  return bytes / 2;
}

std::string ShortenTitle(std::string_view title, int sourceWidth) {
  std::string result;
  const bool simple = HasSimpleMarkup(title);
  RunningWidth running;
  std::size_t less = 0;
  std::size_t greater = 0;
  std::size_t pos = 0;
  while (pos < title.size()) {
    const std::size_t start = pos;
    const char32_t cp = text::NextCodePoint(title, pos);
    result.append(title.substr(start, pos - start));
    if (cp == '<') {
      ++less;
    } else if (cp == '>') {
      ++greater;
    } else if (simple && less == greater) {
      running.Add(cp);
    }
    if (less != greater) continue;
    // Odd markup has no running measure; it is measured whole (rare, and only
    // for text that did not pass the sanitizer).
    const int width = simple ? running.Width() : DisplayWidth(result);
    if (width + sourceWidth > kTitleWidthLimit) break;
  }
  if (CountPlain(result, "</em>") < CountPlain(result, "<em>")) result += "</em>";
  return result;
}

} // namespace lanshan::pages

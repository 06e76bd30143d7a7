/*
 * Decides whether a fetched page is an article and finds its date. ArticleCheckWithDefaultDate
 * weighs the link title first, and only when that is too light does it scan the page for long text
 * runs between anchors. For an article it tries the markup's date, then FindPublishDate, then the
 * supplied default. FindPublishDate strips tags and visits places starting with "2" or "二". At
 * each it normalises a 50-column window into digits, "-", ":" and spaces, and asks DateAt for a
 * date at each year start inside it.
 */
#include "core/collect/article_check.h"

#include "core/collect/metadata_date.h"
#include "core/collect/page_scan.h"
#include "core/text/date_extraction.h"
#include "core/text/date_time.h"
#include "core/text/gbk_width.h"
#include "core/text/tag_removal.h"
#include "core/text/text_search.h"
#include "core/text/utf8.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace lanshan::collect {

using text::FindTextNoCase;
using text::kNotFound;

namespace {

// A title weighing more than this makes the page an article without looking at its runs.
constexpr int kTitleArticleWeight = 10;
constexpr int kMaxDateWindows = 500;
// Window width in GBK columns; kCandidateWidth is the head of a candidate that must show "yyyy-",
// and kMaxDateBytes caps the date and time bytes kept.
constexpr std::size_t kDateWindowWidth = 50;
constexpr std::size_t kCandidateWidth = 9;
constexpr std::size_t kMaxDateBytes = 20;
constexpr std::string_view kChineseTwo = "二";

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsDateByte(char c) {
  return c == ' ' || c == '-' || c == ':' || IsDigit(c);
}

// Replacements run in table order, so "日 " becomes a single space before a bare "日" is handled.
// For example, "2023年5月6日 10时" becomes "2023-5-6 10:". "O" is replaced without regard to case, so
// a lowercase "o" also turns into "0".
std::string NormaliseWindow(std::string_view window) {
  static constexpr std::pair<std::string_view, std::string_view> kExact[] = {
      {"　", " "}, {"/", "-"},  {".", "-"},  {"、", "-"}, {"年", "-"}, {"月", "-"}, {"日 ", " "}, {"日", " "},
      {"号", " "}, {"时", ":"}, {"分", ":"}, {"秒", " "}, {"一", "1"}, {"二", "2"}, {"三", "3"},  {"四", "4"},
      {"五", "5"}, {"六", "6"}, {"七", "7"}, {"八", "8"}, {"九", "9"}, {"零", "0"}, {"Ｏ", "0"},
  };
  std::string w(window);
  for (const auto& [from, to] : kExact)
    w = text::ReplaceAll(w, from, to);
  w = text::ReplaceAllNoCase(w, "O", "0");
  return text::ReplaceAll(w, "：", ":");
}

std::string_view TrimTrailing(std::string_view s, std::string_view chars) {
  while (!s.empty() && chars.find(s.back()) != std::string_view::npos)
    s.remove_suffix(1);
  return s;
}

// The date that begins at `w` (which starts with a year), or "".
std::string DateAt(std::string_view w) {
  // The head is the prefix of `w` that fits 9 GBK columns. After trimming, it must have its first
  // dash at index 4, and its dash-free text must pass IsInt32Text; for "2023-5-6 1…" the head
  // "2023-5-6 " yields "202356".
  const std::string_view head = w.substr(0, text::CutToGbkWidth(w, kCandidateWidth).size());
  if (head.find('-') == kNotFound) return {};
  const std::string_view trimmed = text::TrimBlanks(head);
  if (trimmed.size() < 5 || trimmed[4] != '-') return {};
  std::string digits;
  for (const char c : trimmed) {
    if (c != '-') digits.push_back(c);
  }
  if (!text::IsInt32Text(digits)) return {};

  // Counts the leading run of spaces, dashes, colons and digits, at most 20 bytes.
  std::size_t n = 0;
  while (n < w.size() && n < kMaxDateBytes && IsDateByte(w[n]))
    ++n;
  const std::string c = text::ReplaceAll(text::TrimBlanks(w.substr(0, n)), "  ", " ");
  const std::size_t space = c.find(' ');
  const std::string_view all(c);
  // The split is at the first space; with no space, datePart and timePart are both the whole
  // string.
  const std::string_view datePart = all.substr(0, space);
  std::string_view timePart =
      space == kNotFound ? all : text::TrimBlanks(all.substr(space + 1, kMaxDateBytes));
  // The date part must have exactly two dashes and no colon.
  if (datePart.find(':') != kNotFound || std::count(datePart.begin(), datePart.end(), '-') != 2) return {};
  timePart = TrimTrailing(timePart, ":-");
  std::string_view result = all;
  // The time is kept only when it has a colon and no dash. "2023-5-6 10:" trims its time to "10",
  // so the result is "2023-5-6"; "2023-5-6 10:30" keeps the whole string.
  if (timePart.find(':') == kNotFound || timePart.find('-') != kNotFound) result = datePart;
  result = TrimTrailing(result, "-:");
  return text::IsLooseDateTime(result) ? std::string(result) : std::string();
}

// The next place at or after `start` that begins with "2" or "二"; the first
// search for "二" skips position 0, as page positions always did.
std::size_t NextDateStart(std::string_view t, std::size_t start, bool first) {
  // Both finds return npos when nothing is found, so the minimum is npos only when neither
  // character occurs.
  const std::size_t digit = t.find('2', start);
  const std::size_t chinese = t.find(kChineseTwo, first ? std::max<std::size_t>(start, 1) : start);
  return std::min(digit, chinese);
}

} // namespace

// Only code points from U+007F up are counted, at their GBK width, and the sum is halved: "中文ab"
// gives 4 bytes, so the count is 2.
int WideCharCount(std::string_view text) {
  std::size_t bytes = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char32_t cp = text::NextCodePoint(text, pos);
    if (cp >= 0x7F) bytes += text::GbkWidthOf(cp);
  }
  return static_cast<int>(bytes / 2);
}

// Counts every code point above the space character: "标题ab" gives 2+2+1+1 = 6 bytes, so the weight
// is 3.
int WeightedLength(std::string_view text) {
  const std::string stripped = text::StripTags(text);
  std::size_t bytes = 0;
  std::size_t pos = 0;
  while (pos < stripped.size()) {
    const char32_t cp = text::NextCodePoint(stripped, pos);
    if (cp > ' ') bytes += text::GbkWidthOf(cp);
  }
  return static_cast<int>(bytes / 2);
}

ArticleResult ArticleCheckWithDefaultDate(std::string_view title, std::string_view text, int threshold,
                                          std::string_view defaultDate) {
  ArticleResult result;
  result.content = std::string(text);
  // Empty text returns a non-article with empty content and no date.
  if (text.empty()) return result;
  bool article = WeightedLength(title) > kTitleArticleWeight;
  if (!article) {
    const std::string page = RemoveSelectScript(text);
    // The runs come from a copy with select and script parts removed. Each run lies between a
    // case-insensitive "</a>" and the next "<a " after it, and the next "</a>" is searched from
    // that "<a ".
    std::size_t b = FindTextNoCase("</a>", page);
    std::size_t c = b == kNotFound ? kNotFound : FindTextNoCase("<a ", page, b);
    while (b != kNotFound && c != kNotFound) {
      // The offset b + 4 skips the "</a>" itself; the first run over the threshold replaces the
      // content and ends the scan.
      const std::string_view run = std::string_view(page).substr(b + 4, c - b - 4);
      if (WideCharCount(run) > threshold) {
        result.content = std::string(run);
        article = true;
        break;
      }
      b = FindTextNoCase("</a>", page, c);
      c = b == kNotFound ? kNotFound : FindTextNoCase("<a ", page, b);
    }
  }
  if (!article) return result;
  result.isArticle = true;
  // The default date is used only when both the markup and the text give nothing.
  result.date = FindMetadataDate(text);
  if (result.date.empty()) result.date = FindPublishDate(text);
  if (result.date.empty()) result.date = std::string(defaultDate);
  return result;
}

ArticleResult ArticleCheck(std::string_view title, std::string_view text, int threshold, bool defaultToday) {
  const std::string today = defaultToday
                                ? text::FormatDate(text::ToLocalDateTime(std::chrono::system_clock::now()))
                                : std::string();
  return ArticleCheckWithDefaultDate(title, text, threshold, today);
}

std::string FindPublishDate(std::string_view text) {
  const std::string t = text::StripTags(RemoveSelectScript(text));
  const std::string_view all(t);
  std::size_t from = NextDateStart(all, 0, true);
  // The loop ends at the window cap, when no start is left, or when a window normalises to
  // nothing.
  for (int windows = 0; windows < kMaxDateWindows && from != kNotFound; ++windows) {
    const std::string w = NormaliseWindow(text::CutToGbkWidth(all.substr(from), kDateWindowWidth));
    if (w.empty()) break;
    const std::string_view window(w);
    for (std::size_t at = text::FindYearStart(window); at != kNotFound;
         at = text::FindYearStart(window, at + 3)) {
      std::string date = DateAt(window.substr(at));
      if (!date.empty()) return date;
    }
    std::size_t next = from;
    // Advancing by a whole code point steps over a multi-byte "二" before the next search.
    text::NextCodePoint(all, next);
    from = NextDateStart(all, next, false);
  }
  return {};
}

} // namespace lanshan::collect

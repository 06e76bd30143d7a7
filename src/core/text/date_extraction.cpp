/*
 * Finds the first plausible date in free text in stages. Normalise rewrites Chinese, slash and dot
 * separators into '-', ' ' and ':', and FindYearStart proposes each "20" plus a digit as a start.
 * A cheap shape test on the first nine width units discards most candidates, and the surviving run
 * of date bytes is trimmed and handed to IsLooseDateTime, which checks ranges with std::chrono.
 * The first candidate that passes is returned in its normalised spelling.
 */
#include "core/text/date_extraction.h"

#include "core/text/gbk_width.h"
#include "core/text/text_search.h"

#include <chrono>
#include <utility>

namespace lanshan::text {

namespace {

// Nine units cover "yyyy-" and four more, e.g. "2023-05-1" of "2023-05-12"; a non-ASCII character
// counts two.
constexpr std::size_t kCandidateWidth = 9;
// The longest accepted form, "yyyy-mm-dd hh:mm:ss", is 19 bytes.
constexpr std::size_t kMaxDateBytes = 20;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsDateByte(char c) {
  return c == ' ' || c == '-' || c == ':' || IsDigit(c);
}

// Reads 1..maxDigits digits at pos.
bool ReadField(std::string_view text, std::size_t& pos, std::size_t minDigits, std::size_t maxDigits,
               int& value) {
  std::size_t n = 0;
  value = 0;
  // Stops after maxDigits even if digits follow, so on "20231-" a four-digit year leaves pos at
  // the '1' and the caller's Expect fails; pos stays advanced on failure.
  while (pos < text.size() && n < maxDigits && IsDigit(text[pos])) {
    value = value * 10 + (text[pos] - '0');
    ++pos;
    ++n;
  }
  return n >= minDigits;
}

bool Expect(std::string_view text, std::size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

std::string Normalise(std::string_view text) {
  // Order matters: "日 " is replaced before "日", so "2023年5月12日 10：30" becomes "2023-5-12 10:30"
  // with one space, not two.
  static constexpr std::pair<std::string_view, std::string_view> kReplacements[] = {
      {"　", " "}, {"/", "-"},   {".", "-"},  {"、", "-"}, {"年", "-"},
      {"月", "-"}, {"日 ", " "}, {"日", " "}, {"：", ":"},
  };
  std::string s(text);
  for (const auto& [from, to] : kReplacements)
    s = ReplaceAll(s, from, to);
  return s;
}

std::string_view TrimTrailing(std::string_view text, std::string_view chars) {
  while (!text.empty() && chars.find(text.back()) != std::string_view::npos)
    text.remove_suffix(1);
  return text;
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

} // namespace

bool IsLooseDateTime(std::string_view text) {
  std::size_t pos = 0;
  int year = 0;
  int month = 0;
  int day = 0;
  if (!ReadField(text, pos, 4, 4, year) || !Expect(text, pos, '-') || !ReadField(text, pos, 1, 2, month) ||
      !Expect(text, pos, '-') || !ReadField(text, pos, 1, 2, day))
    return false;
  using namespace std::chrono;
  // year_month_day::ok checks month 1–12 and the day against that month, leap years included:
  // "2024-2-29" passes, "2023-2-29" fails.
  if (!year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                      std::chrono::day{static_cast<unsigned>(day)}}
           .ok())
    return false;
  if (pos == text.size()) return true;
  if (text[pos] != ' ') return false;
  while (pos < text.size() && text[pos] == ' ')
    ++pos;
  int hour = 0;
  int minute = 0;
  int second = 0;
  if (!ReadField(text, pos, 1, 2, hour) || !Expect(text, pos, ':') || !ReadField(text, pos, 1, 2, minute))
    return false;
  // Anything after the minutes must be ':' followed by one or two second digits.
  if (pos < text.size() && (!Expect(text, pos, ':') || !ReadField(text, pos, 1, 2, second))) return false;
  return pos == text.size() && hour <= 23 && minute <= 59 && second <= 59;
}

std::size_t FindYearStart(std::string_view text, std::size_t start) {
  for (std::size_t pos = text.find("20", start); pos != kNotFound; pos = text.find("20", pos + 1)) {
    // The pos + 2 check needs a third character, so a "20" at the very end of the text is never a
    // start.
    if (pos + 2 < text.size() && IsDigit(text[pos + 2])) return pos;
  }
  return kNotFound;
}

std::string ExtractDate(std::string_view text) {
  const std::string s = Normalise(text);
  const std::string_view all(s);
  for (std::size_t at = FindYearStart(all); at != kNotFound; at = FindYearStart(all, at + 3)) {
    const std::string_view rest = all.substr(at);
    // A quick shape test on the first nine width units: "yyyy-" and digits.
    const std::string_view head = CutToGbkWidth(rest, kCandidateWidth);
    // Only "yyyy-" shapes pass; below, every byte of the head other than '-' must be a digit.
    if (head.size() < 5 || head[4] != '-') continue;
    std::string digits;
    for (const char c : head) {
      if (c != '-') digits.push_back(c);
    }
    if (!AllDigits(digits)) continue;
    std::size_t n = 0;
    while (n < rest.size() && n < kMaxDateBytes && IsDateByte(rest[n]))
      ++n;
    // Trailing '-' and ':' left by a cut such as "2023-05-12 10:30:" are removed before
    // validation.
    const std::string_view candidate = TrimBlanks(TrimTrailing(TrimBlanks(rest.substr(0, n)), "-:"));
    if (IsLooseDateTime(candidate)) return std::string(candidate);
  }
  return {};
}

} // namespace lanshan::text

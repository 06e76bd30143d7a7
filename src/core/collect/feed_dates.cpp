/*
 * Reads feed dates by hand with a position cursor. Small helpers take digits, letters, blanks and
 * single characters, and ParseRfc822Date strings them into day, month, year, time and zone. Finish
 * then checks the fields and moves a zoned time into local time. ParseFeedDate sends texts that
 * open like an ISO date to the ISO reader and all others to ParseRfc822Date.
 */
#include "core/collect/feed_dates.h"

#include "core/text/iso_date_time.h"
#include "core/text/text_search.h"

#include <array>
#include <chrono>
#include <string>

namespace lanshan::collect {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Reads 1 to `most` digits at `pos`; false when there is none.
bool Number(std::string_view s, std::size_t& pos, std::size_t most, int& value) {
  // Stops at `most` digits even if more follow. With `most` 2, "123" gives 12 and leaves `pos` at
  // the 3.
  const std::size_t start = pos;
  value = 0;
  while (pos < s.size() && pos - start < most && IsDigit(s[pos]))
    value = value * 10 + (s[pos++] - '0');
  return pos > start;
}

bool Take(std::string_view s, std::size_t& pos, char c) {
  if (pos >= s.size() || s[pos] != c) return false;
  ++pos;
  return true;
}

void SkipBlanks(std::string_view s, std::size_t& pos) {
  while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t' || s[pos] == '\r' || s[pos] == '\n'))
    ++pos;
}

bool Valid(const text::LocalDateTime& v) {
  using namespace std::chrono;
  // year_month_day::ok rejects days the month lacks, such as 30 February, or 29 February outside a
  // leap year. A second of 60 is let through for Finish to fold.
  if (v.year < 1 || v.year > 9999) return false;
  const year_month_day date{year{v.year}, month{static_cast<unsigned>(v.month)},
                            day{static_cast<unsigned>(v.day)}};
  return date.ok() && v.hour >= 0 && v.hour <= 23 && v.minute >= 0 && v.minute <= 59 && v.second >= 0 &&
         v.second <= 60;
}

// A time given in UTC plus `offsetMinutes`, as local wall-clock time; a
// time without an offset is local already.
std::optional<text::LocalDateTime> Finish(text::LocalDateTime v, std::optional<int> offsetMinutes) {
  if (!Valid(v)) return std::nullopt;
  if (v.second == 60) v.second = 59; // a leap second
  if (!offsetMinutes) return v;
  using namespace std::chrono;
  // The fields are taken as UTC plus the offset, so subtracting the offset gives UTC: 09:42 at
  // +0800 is 01:42 UTC. ToLocalDateTime then turns that into local time.
  const sys_days day{year{v.year} / month{static_cast<unsigned>(v.month)} / static_cast<unsigned>(v.day)};
  const sys_seconds utc =
      day + hours{v.hour} + minutes{v.minute} + seconds{v.second} - minutes{*offsetMinutes};
  return text::ToLocalDateTime(utc);
}

// "+0800", "-05:00", "+08"; `pos` at the sign.
std::optional<int> NumericOffset(std::string_view s, std::size_t& pos) {
  if (pos >= s.size() || (s[pos] != '+' && s[pos] != '-')) return std::nullopt;
  const int sign = s[pos++] == '-' ? -1 : 1;
  int h = 0, m = 0;
  const std::size_t start = pos;
  // The hour needs exactly two digits, so "+8" fails. Minutes are optional but must be two digits
  // when present. "+0800" gives 480, "-05:00" gives -300 and "+08" gives 480.
  if (!Number(s, pos, 2, h) || pos - start != 2) return std::nullopt;
  Take(s, pos, ':');
  const std::size_t minuteStart = pos;
  if (Number(s, pos, 2, m) && pos - minuteStart != 2) return std::nullopt;
  if (h > 23 || m > 59) return std::nullopt;
  return sign * (h * 60 + m);
}

struct ZoneName {
  std::string_view name;
  int hours;
};
// Offsets are in whole hours, and the names are matched lowercased.
constexpr std::array<ZoneName, 12> kZones{{{"ut", 0},
                                           {"utc", 0},
                                           {"gmt", 0},
                                           {"z", 0},
                                           {"est", -5},
                                           {"edt", -4},
                                           {"cst", -6},
                                           {"cdt", -5},
                                           {"mst", -7},
                                           {"mdt", -6},
                                           {"pst", -8},
                                           {"pdt", -7}}};

std::optional<int> NamedOffset(std::string_view name) {
  const std::string lower = text::AsciiLower(name);
  for (const ZoneName& zone : kZones)
    if (lower == zone.name) return zone.hours * 60;
  // Military letters: RFC 1123 tells to read them as an unknown zone, UTC.
  if (lower.size() == 1 && lower[0] != 'j') return 0;
  // Any longer unknown name, and the letter j, gives no offset, which fails the whole date.
  return std::nullopt;
}

int MonthNumber(std::string_view name) {
  static constexpr std::array<std::string_view, 12> kMonths = {"jan", "feb", "mar", "apr", "may", "jun",
                                                               "jul", "aug", "sep", "oct", "nov", "dec"};
  // Only the first three letters count, case-insensitively, so "Sept" and "September" both give 9.
  // Shorter words give 0, which the caller reads as no month.
  if (name.size() < 3) return 0;
  const std::string lower = text::AsciiLower(name.substr(0, 3));
  for (std::size_t i = 0; i < kMonths.size(); ++i)
    if (lower == kMonths[i]) return static_cast<int>(i) + 1;
  return 0;
}

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::string_view Word(std::string_view s, std::size_t& pos) {
  const std::size_t start = pos;
  while (pos < s.size() && IsLetter(s[pos]))
    ++pos;
  return s.substr(start, pos - start);
}

} // namespace

std::optional<text::LocalDateTime> ParseRfc822Date(std::string_view s) {
  std::size_t pos = 0;
  SkipBlanks(s, pos);
  // Any run of letters is taken as the day name; it is not checked against real day names.
  if (pos < s.size() && IsLetter(s[pos])) { // the day name, and its comma
    Word(s, pos);
    SkipBlanks(s, pos);
    Take(s, pos, ',');
    SkipBlanks(s, pos);
  }
  text::LocalDateTime v;
  if (!Number(s, pos, 2, v.day)) return std::nullopt;
  SkipBlanks(s, pos);
  Take(s, pos, '-'); // "07-Sep-2002" as some servers write it
  v.month = MonthNumber(Word(s, pos));
  if (v.month == 0) return std::nullopt;
  Take(s, pos, '-');
  SkipBlanks(s, pos);
  const std::size_t yearStart = pos;
  if (!Number(s, pos, 4, v.year)) return std::nullopt;
  // A two-digit year of 02 gives 2002 and 97 gives 1997. One or three digits fail; four is the
  // most Number reads.
  if (pos - yearStart == 2)
    v.year += v.year >= 50 ? 1900 : 2000;
  else if (pos - yearStart != 4)
    return std::nullopt;
  SkipBlanks(s, pos);
  // Hour and minute take one or two digits each. Seconds are read only after a second colon, and
  // that colon must then be followed by digits.
  if (!Number(s, pos, 2, v.hour) || !Take(s, pos, ':') || !Number(s, pos, 2, v.minute)) return std::nullopt;
  if (Take(s, pos, ':') && !Number(s, pos, 2, v.second)) return std::nullopt;
  SkipBlanks(s, pos);
  std::optional<int> offset;
  // Trailing text must be a zone, and after the zone only blanks or a parenthesised comment
  // running to the end may follow. Without trailing text the time stays local.
  if (pos < s.size()) {
    offset = IsLetter(s[pos]) ? NamedOffset(Word(s, pos)) : NumericOffset(s, pos);
    if (!offset) return std::nullopt;
    SkipBlanks(s, pos);
    if (pos < s.size() && s[pos] == '(') pos = s.size(); // "+0000 (UTC)"
    if (pos != s.size()) return std::nullopt;
  }
  // Trace: "Sat, 07 Sep 2002 09:42:31 GMT" arrives here as day 7, month 9, year 2002, 09:42:31 and
  // offset 0.
  return Finish(v, offset);
}

std::optional<text::LocalDateTime> ParseFeedDate(std::string_view s) {
  s = text::TrimBlanks(s);
  // Texts longer than 64 characters after trimming are refused unread.
  if (s.size() > 64) return std::nullopt;
  // Four digits and a dash choose the ISO path. If the ISO reader fails, the RFC 822 reader is not
  // tried.
  if (s.size() >= 5 && IsDigit(s[0]) && IsDigit(s[1]) && IsDigit(s[2]) && IsDigit(s[3]) && s[4] == '-')
    return text::ParseDateTime(text::IsoDateTimeAsLocalText(s).value_or(std::string()));
  return ParseRfc822Date(s);
}

} // namespace lanshan::collect

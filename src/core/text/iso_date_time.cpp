/*
 * Parses a trimmed ISO date or date-time with a byte cursor that ReadDigits and Skip advance only
 * on success, and checks the calendar date through std::chrono. A date alone goes to FormatDate,
 * and a time without a zone goes to FormatDateTime as written. A time with an offset is first
 * turned into UTC seconds, then passed through ToLocalDateTime before formatting. Any failed step
 * returns nullopt at once.
 */
#include "core/text/iso_date_time.h"

#include "core/text/date_time.h"
#include "core/text/text_search.h"

#include <chrono>

namespace lanshan::text {

namespace {

// Reads exactly `digits` digits at `pos`, moving past them.
bool ReadDigits(std::string_view s, std::size_t& pos, std::size_t digits, int& value) {
  // Checked before reading, so a short string fails without touching bytes past its end; pos moves
  // only when all digits were read.
  if (pos + digits > s.size()) return false;
  value = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    const char c = s[pos + i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  pos += digits;
  return true;
}

bool Skip(std::string_view s, std::size_t& pos, char c) {
  if (pos >= s.size() || s[pos] != c) return false;
  ++pos;
  return true;
}

// "Z", "+hh", "+hh:mm" or "+hhmm" (or "-"), in minutes east of UTC; the
// whole rest of `s` must be the zone.
std::optional<int> ReadOffset(std::string_view s, std::size_t pos) {
  if (pos < s.size() && s[pos] == ' ') ++pos;
  // A Z counts only as the final character, so "Zx" fails.
  if (pos == s.size() - 1 && (s[pos] == 'Z' || s[pos] == 'z')) return 0;
  if (pos >= s.size() || (s[pos] != '+' && s[pos] != '-')) return std::nullopt;
  const int sign = s[pos++] == '-' ? -1 : 1;
  int hours = 0;
  int minutes = 0;
  if (!ReadDigits(s, pos, 2, hours)) return std::nullopt;
  // Anything after the hours must be minutes, with or without a colon: "+08", "+0800" and "+08:00"
  // all give 480, and "-03:30" gives -210.
  if (pos < s.size()) {
    Skip(s, pos, ':');
    if (!ReadDigits(s, pos, 2, minutes)) return std::nullopt;
  }
  if (pos != s.size() || hours > 14 || minutes > 59) return std::nullopt;
  return sign * (hours * 60 + minutes);
}

} // namespace

std::optional<std::string> IsoDateTimeAsLocalText(std::string_view text) {
  using namespace std::chrono;
  const std::string_view s = TrimBlanks(text);
  std::size_t pos = 0;
  int y = 0;
  int mo = 0;
  int d = 0;
  if (!ReadDigits(s, pos, 4, y) || !Skip(s, pos, '-') || !ReadDigits(s, pos, 2, mo) || !Skip(s, pos, '-') ||
      !ReadDigits(s, pos, 2, d))
    return std::nullopt;
  const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  if (!date.ok()) return std::nullopt;
  LocalDateTime local{y, mo, d, 0, 0, 0};
  if (pos == s.size()) return FormatDate(local);

  // 'T', 't' or a space separates date and time; hours and minutes are then required, and seconds
  // are optional.
  if (s[pos] != 'T' && s[pos] != 't' && s[pos] != ' ') return std::nullopt;
  ++pos;
  if (!ReadDigits(s, pos, 2, local.hour) || !Skip(s, pos, ':') || !ReadDigits(s, pos, 2, local.minute))
    return std::nullopt;
  if (Skip(s, pos, ':')) {
    if (!ReadDigits(s, pos, 2, local.second)) return std::nullopt;
    // A fraction is allowed only after seconds and needs at least one digit; its digits are
    // dropped.
    if (Skip(s, pos, '.') || Skip(s, pos, ',')) {
      const std::size_t fraction = pos;
      while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9')
        ++pos;
      if (pos == fraction) return std::nullopt;
    }
  }
  // A leap second is shown as the second before it.
  if (local.hour > 23 || local.minute > 59 || local.second > 60) return std::nullopt;
  if (local.second == 60) local.second = 59;
  if (pos == s.size()) return FormatDateTime(local);

  const std::optional<int> offset = ReadOffset(s, pos);
  // Moving a time between zones goes through the clock, whose nanoseconds
  // reach from 1678 to 2261 only.
  if (!offset || y < 1700 || y > 2200) return std::nullopt;
  // Subtracting the offset gives UTC: "2026-12-13T08:30+08:00" becomes 00:30 UTC on the same day.
  const sys_seconds utc =
      sys_days(date) + hours(local.hour) + minutes(local.minute) + seconds(local.second) - minutes(*offset);
  return FormatDateTime(ToLocalDateTime(time_point_cast<system_clock::duration>(utc)));
}

} // namespace lanshan::text

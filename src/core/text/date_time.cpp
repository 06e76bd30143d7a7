/*
 * Bridges three forms of a local wall-clock time: system_clock time points, converted through
 * localtime_r and mktime in the process's zone; LocalDateTime fields; and the fixed text
 * "yyyy-mm-dd hh:mm:ss". Day arithmetic goes through std::chrono calendar types. ParseDateTime
 * accepts only range-checked text in the exact layout FormatDateTime writes.
 */
#include "core/text/date_time.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace lanshan::text {

namespace {

// Exactly `digits` ASCII digits at pos; text that is too short, or any other byte, fails.
bool ReadNumber(std::string_view text, std::size_t pos, std::size_t digits, int& value) {
  if (pos + digits > text.size()) return false;
  value = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    const char c = text[pos + i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

} // namespace

LocalDateTime ToLocalDateTime(std::chrono::system_clock::time_point time) {
  const std::time_t t = std::chrono::system_clock::to_time_t(time);
  std::tm tm{};
  localtime_r(&t, &tm);
  // tm_year counts from 1900 and tm_mon from 0.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::chrono::system_clock::time_point FromLocalDateTime(const LocalDateTime& local) {
  std::tm tm{};
  tm.tm_year = local.year - 1900;
  tm.tm_mon = local.month - 1;
  tm.tm_mday = local.day;
  tm.tm_hour = local.hour;
  tm.tm_min = local.minute;
  tm.tm_sec = local.second;
  // -1 lets mktime decide whether daylight saving applies; mktime also normalises out-of-range
  // fields, so minute 60 rolls into the next hour.
  tm.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

LocalDateTime AddDays(const LocalDateTime& local, int days) {
  using namespace std::chrono;
  const year_month_day date{year{local.year}, month{static_cast<unsigned>(local.month)},
                            day{static_cast<unsigned>(local.day)}};
  // Held to the years a "yyyy" text can hold: a huge count never wraps
  // round to a day on the wrong side of `local`.
  static constexpr sys_days kFirst{year{1} / January / 1};
  static constexpr sys_days kLast{year{9999} / December / 31};
  // Going through sys_days handles month and year ends: 2024-02-28 plus 2 days is 2024-03-01.
  const year_month_day moved{std::clamp(sys_days(date) + std::chrono::days(days), kFirst, kLast)};
  // Hour, minute and second are copied unchanged.
  LocalDateTime result = local;
  result.year = static_cast<int>(moved.year());
  result.month = static_cast<int>(static_cast<unsigned>(moved.month()));
  result.day = static_cast<int>(static_cast<unsigned>(moved.day()));
  return result;
}

std::string FormatDateTime(const LocalDateTime& local) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", local.year, local.month, local.day,
                local.hour, local.minute, local.second);
  return buffer;
}

std::string FormatDateTime(std::chrono::system_clock::time_point time) {
  return FormatDateTime(ToLocalDateTime(time));
}

std::string FormatDate(const LocalDateTime& local) {
  // The first ten characters are the date as long as the year has four digits and the month and
  // day two.
  return FormatDateTime(local).substr(0, 10);
}

std::optional<LocalDateTime> ParseDateTime(std::string_view text) {
  if (text.size() != 10 && text.size() != 19) return std::nullopt;
  LocalDateTime v;
  // Positions are fixed and the size is already 10 or 19, so the separator checks never read past
  // the text.
  if (!ReadNumber(text, 0, 4, v.year) || text[4] != '-' || !ReadNumber(text, 5, 2, v.month) ||
      text[7] != '-' || !ReadNumber(text, 8, 2, v.day))
    return std::nullopt;
  if (text.size() == 19) {
    if (text[10] != ' ' || !ReadNumber(text, 11, 2, v.hour) || text[13] != ':' ||
        !ReadNumber(text, 14, 2, v.minute) || text[16] != ':' || !ReadNumber(text, 17, 2, v.second))
      return std::nullopt;
  }
  using namespace std::chrono;
  const year_month_day date{year{v.year}, month{static_cast<unsigned>(v.month)},
                            day{static_cast<unsigned>(v.day)}};
  // Rejects impossible dates such as "2023-02-30" and times such as "24:00:00"; a 10-byte text
  // keeps the default midnight.
  if (!date.ok() || v.hour > 23 || v.minute > 59 || v.second > 59) return std::nullopt;
  return v;
}

} // namespace lanshan::text

#pragma once
// Date-time text as stored and compared everywhere: "yyyy-mm-dd hh:mm:ss",
// local wall-clock time.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace lanshan::text {

struct LocalDateTime {
  int year = 1970;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  auto operator<=>(const LocalDateTime&) const = default;
};

LocalDateTime ToLocalDateTime(std::chrono::system_clock::time_point time);
// Resolves a wall-clock time in the local zone (DST decided by the system).
std::chrono::system_clock::time_point FromLocalDateTime(const LocalDateTime& local);

// The same wall-clock time `days` calendar days later (negative: earlier),
// at most 9999-12-31 and at least 0001-01-01.
LocalDateTime AddDays(const LocalDateTime& local, int days);

std::string FormatDateTime(const LocalDateTime& local);
std::string FormatDateTime(std::chrono::system_clock::time_point time);
// "yyyy-mm-dd"
std::string FormatDate(const LocalDateTime& local);

// Accepts "yyyy-mm-dd hh:mm:ss" and "yyyy-mm-dd" (midnight); nothing else.
std::optional<LocalDateTime> ParseDateTime(std::string_view text);

} // namespace lanshan::text

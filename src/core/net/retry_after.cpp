#include "core/net/retry_after.h"

#include "core/text/text_search.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <string>

namespace lanshan::net {

namespace {

using std::chrono::system_clock;

// Splits on blanks, commas, colons and dashes: every date form becomes words.
std::array<std::string_view, 8> Words(std::string_view s, int& count) {
  std::array<std::string_view, 8> words{};
  count = 0;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && std::string_view(" ,:-").find(s[i]) != std::string_view::npos)
      ++i;
    const std::size_t start = i;
    while (i < s.size() && std::string_view(" ,:-").find(s[i]) == std::string_view::npos)
      ++i;
    if (i > start) {
      if (count == static_cast<int>(words.size())) return words;
      words[static_cast<std::size_t>(count++)] = s.substr(start, i - start);
    }
  }
  return words;
}

std::optional<long long> Number(std::string_view s) {
  long long n = 0;
  if (s.empty() || s.size() > 12) return std::nullopt;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  if (ec != std::errc() || end != s.data() + s.size() || n < 0) return std::nullopt;
  return n;
}

std::optional<unsigned> Month(std::string_view s) {
  static constexpr std::string_view kNames[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                                "jul", "aug", "sep", "oct", "nov", "dec"};
  if (s.size() != 3) return std::nullopt;
  std::string lower(s);
  for (char& c : lower)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (unsigned m = 0; m < 12; ++m)
    if (lower == kNames[m]) return m + 1;
  return std::nullopt;
}

std::optional<system_clock::time_point> Date(long long day, std::string_view month, long long year,
                                             long long h, long long m, long long s) {
  const std::optional<unsigned> mon = Month(month);
  if (!mon || h > 23 || m > 59 || s > 60) return std::nullopt;
  if (year < 100) year += year < 70 ? 2000 : 1900; // RFC 850's two-digit year
  // Far past is now and far future the ceiling either way; held to years the
  // clock's nanoseconds can hold.
  year = std::clamp(year, 1970LL, 2200LL);
  const std::chrono::year_month_day ymd{std::chrono::year(static_cast<int>(year)), std::chrono::month(*mon),
                                        std::chrono::day(static_cast<unsigned>(day))};
  if (!ymd.ok()) return std::nullopt;
  return system_clock::time_point(std::chrono::sys_days(ymd)) + std::chrono::hours(h) +
         std::chrono::minutes(m) + std::chrono::seconds(s);
}

// "Sun, 06 Nov 1994 08:49:37 GMT", "Sunday, 06-Nov-94 08:49:37 GMT", "Sun Nov  6 08:49:37 1994".
std::optional<system_clock::time_point> HttpDate(std::string_view value) {
  int count = 0;
  const auto w = Words(value, count);
  if (count == 8 && w[7] == "GMT") {
    const auto day = Number(w[1]), year = Number(w[3]), h = Number(w[4]), m = Number(w[5]), s = Number(w[6]);
    if (day && year && h && m && s) return Date(*day, w[2], *year, *h, *m, *s);
  }
  if (count == 7) {
    const auto day = Number(w[2]), h = Number(w[3]), m = Number(w[4]), s = Number(w[5]), year = Number(w[6]);
    if (day && year && h && m && s) return Date(*day, w[1], *year, *h, *m, *s);
  }
  return std::nullopt;
}

} // namespace

std::optional<system_clock::time_point> RetryAfterUntil(std::string_view value,
                                                        system_clock::time_point now) {
  value = text::TrimBlanks(value);
  const system_clock::time_point latest = now + kMaxRetryAfter;
  if (!value.empty() && std::isdigit(static_cast<unsigned char>(value.front()))) {
    for (const char c : value)
      if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    // A huge number is simply a long wait: held at the ceiling.
    const std::optional<long long> seconds = Number(value);
    if (!seconds || std::chrono::seconds(*seconds) >= kMaxRetryAfter) return latest;
    return now + std::chrono::seconds(*seconds);
  }
  const std::optional<system_clock::time_point> date = HttpDate(value);
  if (!date) return std::nullopt;
  return std::clamp(*date, now, latest);
}

} // namespace lanshan::net

/*
 * Turns line two's date texts into stored dates. ApplyRelativeTime finds the first of the minute,
 * hour and day phrases, reads the number left once that phrase is cut out, and writes now minus
 * that offset into the pass's LineTwoDate. ChineseDay and SlashDay rewrite a written date into
 * yyyy-m-d form and accept it only as a real day with no time part.
 */
#include "core/collect/line_two_dates.h"

#include "core/collect/item_rules.h"
#include "core/text/tag_removal.h"
#include "core/text/text_search.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace lanshan::collect {

namespace {

constexpr std::string_view kMinutesAgo = "分钟前";
constexpr std::string_view kHoursAgo = "小时前";
constexpr std::string_view kDaysAgo = "天前";
constexpr std::string_view kSeconds = "秒";

// A hundred years in seconds: far beyond every age limit, far inside the clock's range.
constexpr long long kOffsetCapSeconds = 100LL * 366 * 24 * 3600;

std::optional<long long> ReadNumber(std::string_view text, NumberReading reading) {
  std::string holder;
  // holder is declared outside the branch because the trimmed view points into it.
  if (reading == NumberReading::TagsRemoved) {
    holder = text::RemoveTagsAndStrays(text);
    text = text::TrimBlanks(holder);
  } else if (reading == NumberReading::Trimmed) {
    text = text::TrimBlanks(text);
  }
  // Only text accepted here reaches the digit loop, which reads an optional leading sign and then
  // treats every character as a digit.
  if (!text::IsInt32Text(text)) return std::nullopt;
  long long value = 0;
  bool negative = false;
  std::size_t i = 0;
  if (text[0] == '+' || text[0] == '-') {
    negative = text[0] == '-';
    ++i;
  }
  for (; i < text.size(); ++i)
    value = value * 10 + (text[i] - '0');
  return negative ? -value : value;
}

// The text with its first `phrase` removed.
std::string WithoutFirst(std::string_view text, std::size_t at, std::string_view phrase) {
  std::string rest(text.substr(0, at));
  // Cutting out the phrase leaves the number with whatever surrounded it: '5分钟前' gives '5', while
  // ' 5 分钟前' gives ' 5 ', readable only when trimmed.
  rest.append(text.substr(at + phrase.size()));
  return rest;
}

std::string Before(const text::LocalDateTime& now, long long seconds) {
  // A negative number gives a date after now; the clamp keeps either direction within a hundred
  // years.
  seconds = std::clamp(seconds, -kOffsetCapSeconds, kOffsetCapSeconds);
  return text::FormatDateTime(text::FromLocalDateTime(now) - std::chrono::seconds(seconds));
}

// Replaces the first `from` by `to`; an absent `from` changes nothing.
void ReplaceFirst(std::string& text, std::string_view from, std::string_view to) {
  const std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
}

std::optional<text::LocalDateTime> DayOnly(std::string_view value) {
  value = text::TrimBlanks(value);
  // A date alone: no time part is read.
  if (value.find(' ') != std::string_view::npos || value.find(':') != std::string_view::npos)
    return std::nullopt;
  auto date = ConvertDateText(value);
  if (!date) return std::nullopt;
  // The date must name a real day.
  if (text::FormatDate(text::ToLocalDateTime(text::FromLocalDateTime(*date))) != text::FormatDate(*date))
    return std::nullopt;
  return text::LocalDateTime{date->year, date->month, date->day, 0, 0, 0};
}

} // namespace

RelativeTime ApplyRelativeTime(std::string_view timeText, NumberReading reading,
                               const text::LocalDateTime& now, LineTwoDate& date) {
  struct Unit {
    std::string_view phrase;
    long long seconds;
  };
  // Order matters: a text holding several phrases is decided by the first listed here.
  static constexpr Unit kUnits[] = {{kMinutesAgo, 60}, {kHoursAgo, 3600}, {kDaysAgo, 86400}};
  RelativeTime result;
  for (const Unit& unit : kUnits) {
    const std::size_t at = timeText.find(unit.phrase);
    if (at == std::string_view::npos) continue;
    // days is set as soon as the phrase is found, so an Unreadable result still tells whether it
    // was the day rule.
    result.days = unit.phrase == kDaysAgo;
    const auto number = ReadNumber(WithoutFirst(timeText, at, unit.phrase), reading);
    if (!number) {
      result.outcome = RelativeOutcome::Unreadable;
      return result;
    }
    result.number = *number;
    result.outcome = RelativeOutcome::Applied;
    // e.g. '3小时前' read at 12:00:00 gives number 3 and a date of 09:00:00 the same day.
    date.text = Before(now, *number * unit.seconds);
    return result;
  }
  // The seconds rule reads no number: any text holding 秒 but none of the other phrases dates the
  // entry to now.
  if (timeText.find(kSeconds) != std::string_view::npos) {
    result.outcome = RelativeOutcome::Applied;
    date.text = text::FormatDateTime(now);
  }
  // On NoRule the date keeps its earlier value.
  return result;
}

std::optional<text::LocalDateTime> ChineseDay(std::string_view text) {
  std::string value(text);
  // A time after the day keeps its blank or colon and is refused by DayOnly.
  ReplaceFirst(value, "年", "-");
  ReplaceFirst(value, "月", "-");
  ReplaceFirst(value, "日", "");
  return DayOnly(value);
}

std::optional<text::LocalDateTime> SlashDay(std::string_view text) {
  // Every slash becomes a dash before the shared day check.
  return DayOnly(text::ReplaceAll(text, "/", "-"));
}

} // namespace lanshan::collect

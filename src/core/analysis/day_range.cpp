#include "core/analysis/day_range.h"

namespace lanshan::analysis {

text::LocalDateTime StartOfDay(const text::LocalDateTime& moment) {
  text::LocalDateTime day = moment;
  day.hour = 0;
  day.minute = 0;
  day.second = 0;
  return day;
}

DayRange DaysFrom(const text::LocalDateTime& first, int days) {
  const text::LocalDateTime start = StartOfDay(first);
  // "yyyy-mm-dd" sorts before every "yyyy-mm-dd hh:mm:ss" of that day, so the
  // bare dates bound the range exactly.
  return {text::FormatDate(start), text::FormatDate(text::AddDays(start, days))};
}

} // namespace lanshan::analysis

#pragma once
// One calendar day as a half-open range of stored date-time texts, so a day
// condition is "dtime>=? and dtime<?" and the dtime index serves it.

#include "core/text/date_time.h"

#include <string>

namespace lanshan::analysis {

// The day of `moment` at midnight (time of day dropped).
text::LocalDateTime StartOfDay(const text::LocalDateTime& moment);

struct DayRange {
  std::string from;  // "yyyy-mm-dd", the first text of the day
  std::string until; // "yyyy-mm-dd" of the day after `days` days, excluded
};

// The `days` calendar days starting with the day of `first`.
DayRange DaysFrom(const text::LocalDateTime& first, int days = 1);

} // namespace lanshan::analysis

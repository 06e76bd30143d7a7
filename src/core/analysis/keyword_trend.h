#pragma once
// One keyword's daily counts over the last `days` days, for the chart.

#include "core/store/database.h"
#include "core/text/date_time.h"

#include <string>
#include <string_view>
#include <vector>

namespace lanshan::analysis {

struct DayPoint {
  text::LocalDateTime day; // midnight
  int news = 0;
  int microblog = 0;
  int other = 0;
  int total = 0;
  bool surge = false; // against the `days` days before it
};

// Exactly `days` points (none when `days` < 1), oldest first, the last one the
// day of `today`; days without items are zeros.
std::vector<DayPoint> KeywordTrend(store::Database& db, std::string_view keyword,
                                   const text::LocalDateTime& today, int days);

// "[" + keyword + "]" + days + "天走势"
std::string ChartTitle(std::string_view keyword, int days);

} // namespace lanshan::analysis

#pragma once
// The grouped reads of the keyword statistics, each a range of dtime that an
// index serves. Kept apart so their query plans can be checked.
//
// Every read sums per group: news, microblog, total. Other is total minus the
// two, so an item without a kind still counts.

#include "core/analysis/day_range.h"
#include "core/store/sql_text.h"

#include <string>
#include <string_view>

namespace lanshan::analysis {

// keyword, news, microblog, total: one row per keyword of the range.
store::SqlText KeywordCountsSql(const DayRange& range);
// keyword, "yyyy-mm-dd", total: one row per keyword and day of the range.
store::SqlText DailyTotalsSql(const DayRange& range);
// "yyyy-mm-dd", news, microblog, total: one row per day of the keyword.
store::SqlText KeywordDaysSql(std::string_view keyword, const DayRange& range);
// id, title, dtime, url, source, nrzy, newstype: newest first.
store::SqlText KeywordItemsSql(std::string_view keyword, const DayRange& range);

// Lower-case ASCII, as the keyword column compares, so the rows of two
// grouped reads meet on the same key.
std::string KeywordKey(std::string_view keyword);

} // namespace lanshan::analysis

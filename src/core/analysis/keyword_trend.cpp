#include "core/analysis/keyword_trend.h"

#include "core/analysis/day_range.h"
#include "core/analysis/stats_queries.h"
#include "core/analysis/surge_rule.h"

#include <map>

namespace lanshan::analysis {

std::vector<DayPoint> KeywordTrend(store::Database& db, std::string_view keyword,
                                   const text::LocalDateTime& today, int days) {
  if (days < 1) return {};
  // The `days` days before the first point decide its surge mark.
  const text::LocalDateTime first = text::AddDays(StartOfDay(today), 1 - 2 * days);
  const auto read = static_cast<std::size_t>(2 * days);
  std::vector<DayPoint> points(read);
  std::map<std::string, std::size_t> dayIndex;
  for (std::size_t i = 0; i < read; ++i) {
    points[i].day = text::AddDays(first, static_cast<int>(i));
    dayIndex.emplace(text::FormatDate(points[i].day), i);
  }

  auto rows = KeywordDaysSql(keyword, DaysFrom(first, 2 * days)).Prepare(db);
  while (rows.Step()) {
    const auto at = dayIndex.find(rows.Text(0));
    if (at == dayIndex.end()) continue;
    DayPoint& point = points[at->second];
    point.news += static_cast<int>(rows.Int(1));
    point.microblog += static_cast<int>(rows.Int(2));
    point.total += static_cast<int>(rows.Int(3));
    point.other = point.total - point.news - point.microblog;
  }

  std::vector<int> totals;
  for (const DayPoint& point : points)
    totals.push_back(point.total);
  const std::vector<bool> marks = SurgeMarks(totals, days);
  points.erase(points.begin(), points.begin() + days);
  for (std::size_t i = 0; i < points.size(); ++i)
    points[i].surge = marks[i];
  return points;
}

std::string ChartTitle(std::string_view keyword, int days) {
  return "[" + std::string(keyword) + "]" + std::to_string(days) + "天走势";
}

} // namespace lanshan::analysis

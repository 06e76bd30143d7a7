#include "core/analysis/keyword_trend.h"

#include "core/analysis/day_range.h"
#include "core/analysis/stats_queries.h"
#include "core/analysis/surge_rule.h"

#include <map>

namespace lanshan::analysis {

std::vector<DayPoint> KeywordTrend(store::Database& db, std::string_view keyword,
                                   const text::LocalDateTime& today, int days) {
  if (days < 1) return {};
  const text::LocalDateTime first = text::AddDays(StartOfDay(today), 1 - days);
  std::vector<DayPoint> points(static_cast<std::size_t>(days));
  std::map<std::string, std::size_t> dayIndex;
  for (int i = 0; i < days; ++i) {
    points[static_cast<std::size_t>(i)].day = text::AddDays(first, i);
    dayIndex.emplace(text::FormatDate(points[static_cast<std::size_t>(i)].day), static_cast<std::size_t>(i));
  }

  auto rows = KeywordDaysSql(keyword, DaysFrom(first, days)).Prepare(db);
  while (rows.Step()) {
    const auto at = dayIndex.find(rows.Text(0));
    if (at == dayIndex.end()) continue;
    DayPoint& point = points[at->second];
    point.news += static_cast<int>(rows.Int(1));
    point.microblog += static_cast<int>(rows.Int(2));
    point.total += static_cast<int>(rows.Int(3));
    point.other = point.total - point.news - point.microblog;
  }

  std::vector<int> others;
  for (std::size_t i = 0; i < points.size(); ++i) {
    others.clear();
    for (std::size_t j = 0; j < points.size(); ++j)
      if (j != i) others.push_back(points[j].total);
    points[i].surge = IsSurge(points[i].total, others);
  }
  return points;
}

std::string ChartTitle(std::string_view keyword, int days) {
  return "[" + std::string(keyword) + "]" + std::to_string(days) + "天走势";
}

} // namespace lanshan::analysis

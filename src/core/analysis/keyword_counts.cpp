#include "core/analysis/keyword_counts.h"

#include "core/analysis/day_range.h"
#include "core/analysis/stats_queries.h"
#include "core/analysis/surge_rule.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <unordered_map>

namespace lanshan::analysis {

namespace {

int SortValue(const KeywordCount& count, KeywordSort sort) {
  switch (sort) {
  case KeywordSort::News:
    return count.news;
  case KeywordSort::Microblog:
    return count.microblog;
  case KeywordSort::Other:
    return count.other;
  case KeywordSort::Total:
    break;
  }
  return count.total;
}

// Each keyword's totals per day of the `days` days before `day`, zeros for
// days without items: one grouped read for every keyword.
std::unordered_map<std::string, std::vector<int>> PreviousTotals(store::Database& db,
                                                                 const text::LocalDateTime& day, int days) {
  const text::LocalDateTime first = text::AddDays(StartOfDay(day), -days);
  std::map<std::string, int> dayIndex;
  for (int i = 0; i < days; ++i)
    dayIndex.emplace(text::FormatDate(text::AddDays(first, i)), i);

  auto rows = DailyTotalsSql(DaysFrom(first, days)).Prepare(db);
  std::unordered_map<std::string, std::vector<int>> totals;
  while (rows.Step()) {
    const auto at = dayIndex.find(rows.Text(1));
    if (at == dayIndex.end()) continue;
    auto& series = totals[KeywordKey(rows.Text(0))];
    series.resize(static_cast<std::size_t>(days));
    series[static_cast<std::size_t>(at->second)] += static_cast<int>(rows.Int(2));
  }
  return totals;
}

} // namespace

std::vector<KeywordCount> CountKeywords(store::Database& db, const text::LocalDateTime& day, KeywordSort sort,
                                        int days) {
  auto rows = KeywordCountsSql(DaysFrom(day)).Prepare(db);
  std::vector<KeywordCount> counts;
  while (rows.Step()) {
    KeywordCount count;
    count.keyword = rows.Text(0);
    count.news = static_cast<int>(rows.Int(1));
    count.microblog = static_cast<int>(rows.Int(2));
    count.total = static_cast<int>(rows.Int(3));
    count.other = count.total - count.news - count.microblog;
    counts.push_back(std::move(count));
  }

  if (days > 0 && !counts.empty()) {
    const auto previous = PreviousTotals(db, day, days);
    const std::vector<int> silent(static_cast<std::size_t>(days), 0);
    for (KeywordCount& count : counts) {
      const auto at = previous.find(KeywordKey(count.keyword));
      count.surge = IsSurge(count.total, at == previous.end() ? silent : at->second);
    }
  }

  std::sort(counts.begin(), counts.end(), [sort](const KeywordCount& a, const KeywordCount& b) {
    return std::make_tuple(-SortValue(a, sort), std::string_view(a.keyword)) <
           std::make_tuple(-SortValue(b, sort), std::string_view(b.keyword));
  });
  return counts;
}

} // namespace lanshan::analysis

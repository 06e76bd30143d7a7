#include "core/analysis/surge_rule.h"

#include <cmath>

namespace lanshan::analysis {

bool IsSurge(int total, std::span<const int> before) {
  if (before.empty() || total < kSurgeLeastItems) return false;
  double sum = 0;
  for (const int value : before)
    sum += value;
  const double mean = sum / static_cast<double>(before.size());
  double squares = 0;
  for (const int value : before)
    squares += (value - mean) * (value - mean);
  // The days before are the whole population, not a sample of one.
  const double deviation = std::sqrt(squares / static_cast<double>(before.size()));
  // The deviation alone would make any rise after a flat run unusual.
  return total > mean + 3 * deviation && total >= 2 * mean;
}

std::vector<bool> SurgeMarks(std::span<const int> series, int days) {
  std::vector<bool> marks;
  if (days < 1 || series.size() <= static_cast<std::size_t>(days)) return marks;
  const auto window = static_cast<std::size_t>(days);
  for (std::size_t day = window; day < series.size(); ++day)
    marks.push_back(IsSurge(series[day], series.subspan(day - window, window)));
  return marks;
}

} // namespace lanshan::analysis

#include "core/analysis/surge_rule.h"

#include <cmath>

namespace lanshan::analysis {

bool IsSurge(int total, std::span<const int> otherDays) {
  if (otherDays.empty() || total <= 0) return false;
  double sum = 0;
  for (const int value : otherDays)
    sum += value;
  const double mean = sum / static_cast<double>(otherDays.size());
  double squares = 0;
  for (const int value : otherDays)
    squares += (value - mean) * (value - mean);
  // The window's own days are the whole population, not a sample of one.
  const double deviation = std::sqrt(squares / static_cast<double>(otherDays.size()));
  return total > mean + 3 * deviation;
}

} // namespace lanshan::analysis

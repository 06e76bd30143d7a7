#pragma once
// An unusual day: a total above the mean plus three standard deviations of
// the days before it, at least twice that mean and at least five items. Days
// without items take part as zeros. The grid and the chart both mark days by
// this one rule, each day against the same number of days before it.

#include <span>
#include <vector>

namespace lanshan::analysis {

inline constexpr int kSurgeLeastItems = 5;

// `before`: the totals of the days before the day, any order; none gives false.
bool IsSurge(int total, std::span<const int> before);

// Marks for the days of `series` (oldest first) after its first `days`, each
// against the `days` days before it: series.size() - days marks, none when
// the series is no longer than `days`.
std::vector<bool> SurgeMarks(std::span<const int> series, int days);

} // namespace lanshan::analysis

#pragma once
// An unusual day: a total above the mean plus three standard deviations of the
// keyword's other days. Days without items take part as zeros, so a keyword
// silent for the whole window that gets items today is a surge; a day without
// items never is; without other days there is nothing to compare with.

#include <span>

namespace lanshan::analysis {

bool IsSurge(int total, std::span<const int> otherDays);

} // namespace lanshan::analysis

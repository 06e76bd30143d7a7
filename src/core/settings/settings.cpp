/*
 * Example: 11 days give (11-5)/3+3 = 5; 14 or more give 6.
 */
#include "core/settings/settings.h"

#include <algorithm>

namespace lanshan::settings {

int PageDepthForDays(int days) {
  if (days <= 5) return 3;
  return std::min((days - 5) / 3 + 3, 6);
}

} // namespace lanshan::settings

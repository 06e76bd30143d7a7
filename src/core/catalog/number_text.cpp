/*
 * Formats a double the way a General-format cell shows it: 0 and -0 give "0", 3.0 gives "3", and
 * 0.1 gives "0.1".
 */
#include "core/catalog/number_text.h"

#include <cmath>
#include <cstdio>

namespace lanshan::catalog {

std::string NumberText(double value) {
  if (value == 0) return "0"; // also -0, which a cell shows as 0
  char text[40];
  if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
    std::snprintf(text, sizeof text, "%.0f", value);
  else
    std::snprintf(text, sizeof text, "%.15g", value);
  return text;
}

} // namespace lanshan::catalog

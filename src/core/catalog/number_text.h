#pragma once
// Numbers of workbook cells as text.

#include <string>

namespace lanshan::catalog {

// A number as a cell shows it in General format: whole numbers without a
// fraction, others with up to 15 significant digits.
std::string NumberText(double value);

} // namespace lanshan::catalog

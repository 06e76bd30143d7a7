#pragma once
// Reads the rows of one worksheet of an Excel 97-2003 (.xls) workbook.

#include "catalog/workbook.h"

#include <string>

namespace lanshan::catalog {

SheetRows ReadXlsFile(const std::string& path);

// A number as a cell shows it in general format: whole numbers without a
// fraction, others with up to 15 significant digits.
std::string NumberText(double value);

} // namespace lanshan::catalog

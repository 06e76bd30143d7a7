#pragma once
// Reads the rows of one worksheet of an Excel 97-2003 (.xls) workbook.

#include "catalog/workbook.h"

#include <string>
#include <string_view>

namespace lanshan::catalog {

// `bytes` are the file's content, read once by the caller.
SheetRows ReadXlsFile(const std::string& path, std::string_view bytes);

// A number as a cell shows it in general format: whole numbers without a
// fraction, others with up to 15 significant digits.
std::string NumberText(double value);

} // namespace lanshan::catalog

#pragma once
// Reads the rows of one worksheet of an .xlsx workbook held in memory.

#include "catalog/workbook.h"

#include <string>

namespace lanshan::catalog {

SheetRows ReadXlsxBytes(std::string bytes);

} // namespace lanshan::catalog

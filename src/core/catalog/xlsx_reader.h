#pragma once
// Reads the rows of one worksheet of an .xlsx workbook held in memory.

#include "core/catalog/sheet.h"

#include <string>

namespace lanshan::catalog {

Sheet ReadXlsxBytes(std::string bytes);

} // namespace lanshan::catalog

#pragma once
// A worksheet read as a table: the first row with any text holds the column
// titles, and columns are found by title, in any order.

#include "core/catalog/sheet.h"

#include <string>
#include <vector>

namespace lanshan::catalog {

// Each row after the title row, reduced to the wanted columns in the order
// given, every cell trimmed; rows with nothing in them come back all empty.
// Throws WorkbookError naming the first title that is not found, and
// kWorkbookTooLarge when the table would pass the sheet's limit.
SheetRows ReadTable(const Sheet& sheet, const std::vector<std::string>& titles);

} // namespace lanshan::catalog

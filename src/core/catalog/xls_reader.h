#pragma once
// Reads the rows of one worksheet of an Excel 97-2003 (.xls) workbook.

#include "core/catalog/sheet.h"

#include <string>
#include <string_view>

namespace lanshan::catalog {

// `bytes` are the file's content, read once by the caller.
Sheet ReadXlsFile(const std::string& path, std::string_view bytes);

} // namespace lanshan::catalog

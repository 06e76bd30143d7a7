#pragma once
// Names of the streams in a compound (OLE) file, read from its directory
// entries. Used only to tell what kind of file a workbook is when the
// spreadsheet reader cannot open it.

#include <string>
#include <string_view>
#include <vector>

namespace lanshan::catalog {

// Stream and storage names as UTF-8; damaged entries are left out.
std::vector<std::string> CompoundStreamNames(std::string_view file);

} // namespace lanshan::catalog

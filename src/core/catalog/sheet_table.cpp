#include "catalog/sheet_table.h"

#include "text/text_search.h"

#include <algorithm>

namespace lanshan::catalog {

namespace {

bool HasText(const SheetRow& row) {
  return std::any_of(row.begin(), row.end(),
                     [](const std::string& cell) { return !text::TrimBlanks(cell).empty(); });
}

} // namespace

SheetRows ReadTable(const SheetRows& sheet, const std::vector<std::string>& titles) {
  const auto header = std::find_if(sheet.begin(), sheet.end(), HasText);
  if (header == sheet.end()) throw WorkbookError("工作表是空的");
  std::vector<std::size_t> columns;
  for (const std::string& title : titles) {
    const auto found = std::find_if(header->begin(), header->end(),
                                    [&](const std::string& cell) { return text::TrimBlanks(cell) == title; });
    if (found == header->end()) throw WorkbookError("找不到列:" + title);
    columns.push_back(static_cast<std::size_t>(found - header->begin()));
  }
  SheetRows table;
  table.reserve(static_cast<std::size_t>(sheet.end() - header));
  for (auto row = header + 1; row != sheet.end(); ++row) {
    SheetRow cells;
    cells.reserve(columns.size());
    for (std::size_t column : columns)
      cells.emplace_back(column < row->size() ? text::TrimBlanks((*row)[column]) : std::string_view());
    table.push_back(std::move(cells));
  }
  return table;
}

} // namespace lanshan::catalog

/*
 * Turns a worksheet into a table addressed by column titles. The first row with any non-blank cell
 * is the header, and each wanted title maps to the leftmost header column whose trimmed text
 * equals it. Every later row is then cut down to those columns, with each cell's cost counted
 * against the sheet's size limit as it is copied.
 */
#include "core/catalog/sheet_table.h"

#include "core/text/text_search.h"

#include <algorithm>
#include <optional>

namespace lanshan::catalog {

namespace {

// True when at least one stored cell of the row trims to non-blank text, so a row holding only
// spaces counts as empty.
bool HasText(const Sheet& sheet, const Sheet::Row& row) {
  return std::any_of(row.begin(), row.end(),
                     [&](const Sheet::Cell& cell) { return !text::TrimBlanks(sheet.Text(cell)).empty(); });
}

} // namespace

SheetRows ReadTable(const Sheet& sheet, const std::vector<std::string>& titles) {
  const std::vector<Sheet::Row>& rows = sheet.Rows();
  const auto header =
      std::find_if(rows.begin(), rows.end(), [&](const Sheet::Row& row) { return HasText(sheet, row); });
  if (header == rows.end()) throw WorkbookError("工作表是空的");
  const std::size_t headerRow = static_cast<std::size_t>(header - rows.begin());
  std::vector<std::size_t> columns;
  for (const std::string& title : titles) {
    // The leftmost column with the title, as in a full row.
    std::optional<std::size_t> found;
    for (const Sheet::Cell& cell : *header)
      if ((!found || cell.column < *found) && text::TrimBlanks(sheet.At(headerRow, cell.column)) == title)
        found = cell.column;
    if (!found) throw WorkbookError("找不到列:" + title);
    columns.push_back(*found);
  }
  // One running tally for the whole table, not per row. Each cell adds its string object size plus
  // its trimmed length, so KeepWithinLimit judges the total result.
  std::size_t kept = 0;
  SheetRows table;
  for (std::size_t row = headerRow + 1; row < rows.size(); ++row) {
    SheetRow cells;
    cells.reserve(columns.size());
    for (std::size_t column : columns) {
      const std::string_view text = text::TrimBlanks(sheet.At(row, column));
      KeepWithinLimit(kept, sizeof(std::string) + text.size());
      cells.emplace_back(text);
    }
    table.push_back(std::move(cells));
  }
  return table;
}

} // namespace lanshan::catalog

#pragma once
// A worksheet as read from a workbook, held in memory bounded by what it
// keeps: each text once (cells refer to it), each row only its cells with
// text, no cell text longer than a list can use, and a limit on the whole.

#include "core/catalog/workbook.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lanshan::catalog {

// Longer than any keyword, name or address a list stores; the rest of a
// longer cell is dropped.
inline constexpr std::size_t kMaxCellText = 4096;
// All a sheet read for one import may hold, texts and cells together.
inline constexpr std::size_t kMaxSheetBytes = 128u * 1024 * 1024;

class Sheet {
public:
  struct Cell {
    std::uint32_t column = 0; // zero-based
    std::uint32_t text = 0;   // number of a text added by AddText
  };
  using Row = std::vector<Cell>;

  // `limit`: the bytes this sheet may hold.
  explicit Sheet(std::size_t limit = kMaxSheetBytes) : limit_(limit) {}

  // Keeps `text` without NUL bytes, cut to kMaxCellText bytes on a character boundary, and
  // returns its number for any number of cells.
  std::uint32_t AddText(std::string text);
  // Sets cell (row, column), both zero-based; later settings of a cell win.
  void SetCell(std::size_t row, std::size_t column, std::uint32_t text);
  // Makes the sheet at least `count` rows long.
  void ExtendTo(std::size_t count);

  const std::vector<Row>& Rows() const { return rows_; }
  const std::string& Text(const Cell& cell) const { return texts_[cell.text]; }
  // The text of (row, column), empty when the cell has none.
  const std::string& At(std::size_t row, std::size_t column) const;
  // Every row with one entry per column up to its last cell with text; the
  // empty slots count against the limit too.
  SheetRows FullRows() const;

private:
  void Keep(std::size_t bytes);

  std::vector<std::string> texts_;
  std::vector<Row> rows_;
  std::size_t limit_;
  std::size_t kept_ = 0;
};

// Adds `more` to `kept`; throws WorkbookError with kWorkbookTooLarge when
// that passes `limit`.
void KeepWithinLimit(std::size_t& kept, std::size_t more, std::size_t limit = kMaxSheetBytes);

} // namespace lanshan::catalog

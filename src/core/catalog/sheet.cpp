#include "core/catalog/sheet.h"

#include <algorithm>
#include <limits>

namespace lanshan::catalog {

namespace {

const std::string kNoText;

void CutToCharacter(std::string& text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return;
  std::size_t cut = maxBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
    --cut;
  text.resize(cut);
  text.shrink_to_fit();
}

} // namespace

void KeepWithinLimit(std::size_t& kept, std::size_t more, std::size_t limit) {
  if (more > limit - std::min(kept, limit)) throw WorkbookError(kWorkbookTooLarge);
  kept += more;
}

void Sheet::Keep(std::size_t bytes) {
  KeepWithinLimit(kept_, bytes, limit_);
}

std::uint32_t Sheet::AddText(std::string text) {
  // A NUL ("_x0000_", or one in an old file) would cut the text wherever it is shown.
  std::erase(text, '\0');
  CutToCharacter(text, kMaxCellText);
  Keep(sizeof(std::string) + text.size());
  if (texts_.size() >= std::numeric_limits<std::uint32_t>::max()) throw WorkbookError(kWorkbookTooLarge);
  texts_.push_back(std::move(text));
  return static_cast<std::uint32_t>(texts_.size() - 1);
}

void Sheet::ExtendTo(std::size_t count) {
  if (count <= rows_.size()) return;
  Keep((count - rows_.size()) * sizeof(Row));
  rows_.resize(count);
}

void Sheet::SetCell(std::size_t row, std::size_t column, std::uint32_t text) {
  ExtendTo(row + 1);
  Row& cells = rows_[row];
  // A cell set twice in a row replaces itself; any other repeat is looked up
  // last-first, so searching here would only cost time on hostile sheets.
  if (!cells.empty() && cells.back().column == column) {
    cells.back().text = text;
    return;
  }
  Keep(sizeof(Cell));
  cells.push_back(Cell{static_cast<std::uint32_t>(column), text});
}

const std::string& Sheet::At(std::size_t row, std::size_t column) const {
  if (row >= rows_.size()) return kNoText;
  const Row& cells = rows_[row];
  // Cells arrive in column order in every workbook a program writes; the
  // last setting wins for the rare repeated one.
  for (auto cell = cells.rbegin(); cell != cells.rend(); ++cell)
    if (cell->column == column) return texts_[cell->text];
  return kNoText;
}

SheetRows Sheet::FullRows() const {
  std::size_t kept = kept_;
  SheetRows full(rows_.size());
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    for (const Cell& cell : rows_[r]) {
      if (texts_[cell.text].empty()) continue;
      if (full[r].size() <= cell.column) {
        KeepWithinLimit(kept, (cell.column + 1 - full[r].size()) * sizeof(std::string), limit_);
        full[r].resize(cell.column + 1);
      }
      KeepWithinLimit(kept, texts_[cell.text].size(), limit_);
      full[r][cell.column] = texts_[cell.text];
    }
  }
  return full;
}

} // namespace lanshan::catalog

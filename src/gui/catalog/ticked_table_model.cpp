/*
 * Keeps one tick per row beside the rows a subclass holds, and maps ticks to ids through the
 * subclass's IdAt. The view may change only the tick column, and only through the check-state
 * role. Each change emits dataChanged over the cells it touched so the views repaint.
 */
#include "gui/catalog/ticked_table_model.h"

namespace lanshan::gui {

// A linear scan over ticks_, whose size matches the row count, so an id that is not among the rows
// gives -1.
int TickedTableModel::RowOf(std::int64_t id) const {
  for (std::size_t i = 0; i < ticks_.size(); ++i)
    if (IdAt(i) == id) return static_cast<int>(i);
  return -1;
}

void TickedTableModel::TickAll(bool ticked) {
  // assign keeps the size, so no rows are added or lost; the signal is skipped on an empty model
  // because index(-1, ...) would be invalid.
  ticks_.assign(ticks_.size(), ticked ? 1 : 0);
  if (!ticks_.empty()) Q_EMIT dataChanged(index(0, kTickColumn), index(rowCount() - 1, kTickColumn));
}

std::vector<std::int64_t> TickedTableModel::TickedIds() const {
  std::vector<std::int64_t> ids;
  for (std::size_t i = 0; i < ticks_.size(); ++i)
    if (ticks_[i]) ids.push_back(IdAt(i));
  return ids;
}

void TickedTableModel::AllChanged() {
  if (!ticks_.empty()) Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int TickedTableModel::rowCount(const QModelIndex& parent) const {
  // The table is flat: the children of any valid parent number zero.
  return parent.isValid() ? 0 : static_cast<int>(ticks_.size());
}

bool TickedTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.column() != kTickColumn || role != Qt::CheckStateRole) return false;
  // Any value other than Qt::Checked, PartiallyChecked included, clears the tick.
  ticks_[static_cast<std::size_t>(index.row())] = value.toInt() == Qt::Checked ? 1 : 0;
  Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
  return true;
}

Qt::ItemFlags TickedTableModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // Only column 0 is checkable, and setData refuses every other column, so ticks stay out of all
  // other cells.
  if (index.column() == kTickColumn) flags |= Qt::ItemIsUserCheckable;
  return flags;
}

} // namespace lanshan::gui

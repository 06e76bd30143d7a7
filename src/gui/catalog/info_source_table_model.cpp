#include "gui/catalog/info_source_table_model.h"

#include "gui/widgets/widget_helpers.h"

#include <algorithm>

namespace lanshan::gui {

void InfoSourceTableModel::SetRows(std::vector<catalog::InfoSource> rows) {
  const std::vector<std::int64_t> ticked = TickedIds();
  beginResetModel();
  rows_ = std::move(rows);
  ticks_.assign(rows_.size(), 0);
  for (std::size_t i = 0; i < rows_.size(); ++i)
    ticks_[i] = std::find(ticked.begin(), ticked.end(), rows_[i].id) != ticked.end() ? 1 : 0;
  endResetModel();
}

int InfoSourceTableModel::RowOf(std::int64_t id) const {
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].id == id) return static_cast<int>(i);
  return -1;
}

void InfoSourceTableModel::ReplaceRow(int row, catalog::InfoSource source) {
  if (row < 0 || row >= rowCount()) return;
  rows_[static_cast<std::size_t>(row)] = std::move(source);
  Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void InfoSourceTableModel::RemoveRow(int row) {
  if (row < 0 || row >= rowCount()) return;
  beginRemoveRows({}, row, row);
  rows_.erase(rows_.begin() + row);
  ticks_.erase(ticks_.begin() + row);
  endRemoveRows();
}

void InfoSourceTableModel::TickAll(bool ticked) {
  ticks_.assign(rows_.size(), ticked ? 1 : 0);
  if (!rows_.empty()) Q_EMIT dataChanged(index(0, Tick), index(rowCount() - 1, Tick));
}

std::vector<std::int64_t> InfoSourceTableModel::TickedIds() const {
  std::vector<std::int64_t> ids;
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (ticks_[i]) ids.push_back(rows_[i].id);
  return ids;
}

template <class Change> void InfoSourceTableModel::ChangeTicked(Change change) {
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (ticks_[i]) change(rows_[i]);
  if (!rows_.empty()) Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

void InfoSourceTableModel::SetTickedMode(std::int64_t depth) {
  ChangeTicked([&](catalog::InfoSource& row) { row.depth = depth; });
}

void InfoSourceTableModel::SetTickedKind(const std::string& kind) {
  ChangeTicked([&](catalog::InfoSource& row) { row.kind = kind; });
}

int InfoSourceTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int InfoSourceTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QVariant InfoSourceTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const auto at = static_cast<std::size_t>(index.row());
  if (role == Qt::CheckStateRole && index.column() == Tick) return ticks_[at] ? Qt::Checked : Qt::Unchecked;
  if (role != Qt::DisplayRole) return {};
  const catalog::InfoSource& row = rows_[at];
  switch (index.column()) {
  case Name:
    return FromStd(row.name);
  case Address:
    return FromStd(row.address);
  case Kind:
    return FromStd(row.kind);
  case Mode:
    return FromStd(catalog::ModeText(row.depth));
  case Crawled:
    return FromStd(row.crawled);
  default:
    return {};
  }
}

bool InfoSourceTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.column() != Tick || role != Qt::CheckStateRole) return false;
  ticks_[static_cast<std::size_t>(index.row())] = value.toInt() == Qt::Checked ? 1 : 0;
  Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
  return true;
}

Qt::ItemFlags InfoSourceTableModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (index.column() == Tick) flags |= Qt::ItemIsUserCheckable;
  return flags;
}

QVariant InfoSourceTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  static const char* const titles[] = {"", "网站名", "网         址", "类别", "采集方式", "采集时间"};
  return QString::fromUtf8(titles[section]);
}

} // namespace lanshan::gui

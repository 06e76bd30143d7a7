#include "gui/catalog/keyword_table_model.h"

#include "gui/widgets/widget_helpers.h"

namespace lanshan::gui {

void KeywordTableModel::SetRows(std::vector<catalog::KeywordRow> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  ticks_.assign(rows_.size(), 0);
  endResetModel();
}

int KeywordTableModel::RowOf(std::int64_t id) const {
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].id == id) return static_cast<int>(i);
  return -1;
}

void KeywordTableModel::RemoveRow(int row) {
  if (row < 0 || row >= rowCount()) return;
  beginRemoveRows({}, row, row);
  rows_.erase(rows_.begin() + row);
  ticks_.erase(ticks_.begin() + row);
  endRemoveRows();
}

void KeywordTableModel::TickAll(bool ticked) {
  ticks_.assign(rows_.size(), ticked ? 1 : 0);
  if (!rows_.empty()) Q_EMIT dataChanged(index(0, Tick), index(rowCount() - 1, Tick));
}

std::vector<std::int64_t> KeywordTableModel::TickedIds() const {
  std::vector<std::int64_t> ids;
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (ticks_[i]) ids.push_back(rows_[i].id);
  return ids;
}

template <class Change> void KeywordTableModel::ChangeTicked(Change change) {
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (ticks_[i]) change(rows_[i]);
  if (!rows_.empty()) Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

void KeywordTableModel::SetTickedEnabled(bool enabled) {
  ChangeTicked([&](catalog::KeywordRow& row) { row.enabled = enabled; });
}

void KeywordTableModel::SetTickedCategory(std::int64_t clsid, const std::string& name) {
  ChangeTicked([&](catalog::KeywordRow& row) {
    row.clsid = clsid;
    row.category = name;
  });
}

void KeywordTableModel::SetTickedSource(const std::string& source) {
  ChangeTicked([&](catalog::KeywordRow& row) { row.source = source; });
}

int KeywordTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int KeywordTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QVariant KeywordTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const auto at = static_cast<std::size_t>(index.row());
  const catalog::KeywordRow& row = rows_[at];
  if (role == Qt::CheckStateRole) {
    if (index.column() == Tick) return ticks_[at] ? Qt::Checked : Qt::Unchecked;
    if (index.column() == Enabled) return row.enabled ? Qt::Checked : Qt::Unchecked;
    return {};
  }
  if (role != Qt::DisplayRole) return {};
  switch (index.column()) {
  case Category:
    return FromStd(row.category);
  case Keyword:
    return FromStd(row.keyword);
  case Source:
    return FromStd(row.source);
  case Time1:
    return FromStd(row.cjdt1);
  case Time2:
    return FromStd(row.cjdt2);
  default:
    return {};
  }
}

bool KeywordTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.column() != Tick || role != Qt::CheckStateRole) return false;
  ticks_[static_cast<std::size_t>(index.row())] = value.toInt() == Qt::Checked ? 1 : 0;
  Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
  return true;
}

Qt::ItemFlags KeywordTableModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (index.column() == Tick) flags |= Qt::ItemIsUserCheckable;
  return flags;
}

QVariant KeywordTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  static const char* const titles[] = {"",         "分类栏目",  "关键词",   "采集来源",
                                       "启用状态", "采集时间1", "采集时间2"};
  return QString::fromUtf8(titles[section]);
}

} // namespace lanshan::gui

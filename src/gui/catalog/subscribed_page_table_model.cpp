#include "gui/catalog/subscribed_page_table_model.h"

#include "gui/widgets/widget_helpers.h"

namespace lanshan::gui {

void SubscribedPageTableModel::SetRows(std::vector<catalog::SubscribedPage> rows,
                                       const std::set<std::int64_t>& ticked) {
  beginResetModel();
  rows_ = std::move(rows);
  ticks_.assign(rows_.size(), 0);
  for (std::size_t i = 0; i < rows_.size(); ++i)
    ticks_[i] = ticked.contains(rows_[i].id) ? 1 : 0;
  endResetModel();
}

int SubscribedPageTableModel::RowOf(std::int64_t id) const {
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].id == id) return static_cast<int>(i);
  return -1;
}

void SubscribedPageTableModel::ReplaceRow(int row, catalog::SubscribedPage page) {
  if (row < 0 || row >= rowCount()) return;
  rows_[static_cast<std::size_t>(row)] = std::move(page);
  Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void SubscribedPageTableModel::RemoveRow(int row) {
  if (row < 0 || row >= rowCount()) return;
  beginRemoveRows({}, row, row);
  rows_.erase(rows_.begin() + row);
  ticks_.erase(ticks_.begin() + row);
  endRemoveRows();
}

void SubscribedPageTableModel::TickAll(bool ticked) {
  ticks_.assign(rows_.size(), ticked ? 1 : 0);
  if (!rows_.empty()) Q_EMIT dataChanged(index(0, Tick), index(rowCount() - 1, Tick));
}

std::vector<std::int64_t> SubscribedPageTableModel::TickedIds() const {
  std::vector<std::int64_t> ids;
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (ticks_[i]) ids.push_back(rows_[i].id);
  return ids;
}

void SubscribedPageTableModel::SetTickedCategory(const std::string& category, std::size_t count) {
  for (std::size_t i = 0; i < rows_.size() && count > 0; ++i) {
    if (!ticks_[i]) continue;
    rows_[i].category = category;
    --count;
  }
  if (!rows_.empty()) Q_EMIT dataChanged(index(0, Category), index(rowCount() - 1, Category));
}

int SubscribedPageTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int SubscribedPageTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QVariant SubscribedPageTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const auto at = static_cast<std::size_t>(index.row());
  if (role == Qt::CheckStateRole && index.column() == Tick) return ticks_[at] ? Qt::Checked : Qt::Unchecked;
  if (role != Qt::DisplayRole) return {};
  const catalog::SubscribedPage& row = rows_[at];
  switch (index.column()) {
  case Name:
    return FromStd(row.name);
  case Address:
    return FromStd(row.address);
  case Category:
    return FromStd(row.category);
  case Crawled:
    return FromStd(row.cjdt);
  default:
    return {};
  }
}

bool SubscribedPageTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.column() != Tick || role != Qt::CheckStateRole) return false;
  ticks_[static_cast<std::size_t>(index.row())] = value.toInt() == Qt::Checked ? 1 : 0;
  Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
  return true;
}

Qt::ItemFlags SubscribedPageTableModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (index.column() == Tick) flags |= Qt::ItemIsUserCheckable;
  return flags;
}

QVariant SubscribedPageTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  static const char* const titles[] = {"", "网站名", "网         址", "栏目名称", "采集时间"};
  return QString::fromUtf8(titles[section]);
}

} // namespace lanshan::gui

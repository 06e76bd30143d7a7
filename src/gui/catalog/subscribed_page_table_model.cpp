/*
 * Shows subscribed pages as tick, name, address, category and crawl time, and ChangeTicked patches
 * categories after a batch move.
 */
#include "gui/catalog/subscribed_page_table_model.h"

#include "gui/widgets/widget_helpers.h"

namespace lanshan::gui {

void SubscribedPageTableModel::SetTickedCategory(const std::string& category, std::size_t count) {
  ChangeTicked([&](catalog::SubscribedPage& row) {
    // count is captured by reference and counted down, so only the first count ticked rows that
    // ChangeTicked visits take the category: with 3 rows ticked and a count of 2, the third row
    // keeps its old category.
    if (count == 0) return;
    row.category = category;
    --count;
  });
}

int SubscribedPageTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QVariant SubscribedPageTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const auto at = static_cast<std::size_t>(index.row());
  // Only the tick column has a check box here.
  if (role == Qt::CheckStateRole && index.column() == Tick) return TickState(at);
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

QVariant SubscribedPageTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  static const char* const titles[] = {"", "网站名", "网         址", "栏目名称", "采集时间"};
  return QString::fromUtf8(titles[section]);
}

} // namespace lanshan::gui

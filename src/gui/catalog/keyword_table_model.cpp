/*
 * Fills the keyword grid from the KeywordRow vector held by the TickedRows base. The batch setters
 * change only the ticked rows, through ChangeTicked. data serves the tick column and the enabled
 * flag as check states and the other columns as text.
 */
#include "gui/catalog/keyword_table_model.h"

#include "gui/widgets/widget_helpers.h"

namespace lanshan::gui {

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

int KeywordTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QVariant KeywordTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const auto at = static_cast<std::size_t>(index.row());
  const catalog::KeywordRow& row = rows_[at];
  // Only the tick column and the Enabled column return a check state, so only those two columns
  // draw a box, and every other column answers this role with nothing.
  if (role == Qt::CheckStateRole) {
    if (index.column() == Tick) return TickState(at);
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

QVariant KeywordTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  // Titles are indexed directly by section, in the same order as the Column enum, and the tick
  // column gets an empty title.
  static const char* const titles[] = {"",         "分类栏目",  "关键词",   "采集来源",
                                       "启用状态", "采集时间1", "采集时间2"};
  return QString::fromUtf8(titles[section]);
}

} // namespace lanshan::gui

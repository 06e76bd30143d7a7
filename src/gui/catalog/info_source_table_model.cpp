/*
 * Presents information-source rows in six columns: a tick, then name, address, kind, collection
 * mode and crawl time. Rows and tick state live in the TickedRows base. The two setters rewrite
 * depth or kind on the ticked rows only, through the base's ChangeTicked.
 */
#include "gui/catalog/info_source_table_model.h"

#include "gui/widgets/widget_helpers.h"

namespace lanshan::gui {

void InfoSourceTableModel::SetTickedMode(std::int64_t depth) {
  ChangeTicked([&](catalog::InfoSource& row) { row.depth = depth; });
}

void InfoSourceTableModel::SetTickedKind(const std::string& kind) {
  ChangeTicked([&](catalog::InfoSource& row) { row.kind = kind; });
}

int InfoSourceTableModel::columnCount(const QModelIndex& parent) const {
  // The table is flat, so no index has children.
  return parent.isValid() ? 0 : ColumnCount;
}

QVariant InfoSourceTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const auto at = static_cast<std::size_t>(index.row());
  // Only the tick column answers the check-state role, and its state comes from the base's
  // TickState.
  if (role == Qt::CheckStateRole && index.column() == Tick) return TickState(at);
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
    // The stored depth is shown as its mode text.
    return FromStd(catalog::ModeText(row.depth));
  case Crawled:
    return FromStd(row.crawled);
  default:
    return {};
  }
}

QVariant InfoSourceTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  // Titles follow the Column order, with an empty title over the tick column.
  static const char* const titles[] = {"", "网站名", "网         址", "类别", "采集方式", "采集时间"};
  return QString::fromUtf8(titles[section]);
}

} // namespace lanshan::gui

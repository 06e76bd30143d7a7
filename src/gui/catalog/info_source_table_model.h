#pragma once
// The information-source window's rows with a tick per row.

#include "core/catalog/info_sources.h"
#include "gui/catalog/ticked_table_model.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lanshan::gui {

class InfoSourceTableModel : public TickedRows<catalog::InfoSource> {
  Q_OBJECT
public:
  enum Column { Tick = kTickColumn, Name, Address, Kind, Mode, Crawled, ColumnCount };

  using TickedRows::TickedRows;

  // New rows; those whose ids were ticked before stay ticked.
  void SetRows(std::vector<catalog::InfoSource> rows) { ResetRows(std::move(rows), true); }

  void SetTickedMode(std::int64_t depth);
  void SetTickedKind(const std::string& kind);

  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
};

} // namespace lanshan::gui

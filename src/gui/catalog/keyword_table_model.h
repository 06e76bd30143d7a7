/*
 * Declares the keyword grid's model: catalog::KeywordRow rows held by the TickedRows base, one
 * column per enum value, and setters that change only the ticked rows.
 */
#pragma once
// The keyword manager's rows with a tick per row.

#include "core/catalog/keyword_manager.h"
#include "gui/catalog/ticked_table_model.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lanshan::gui {

class KeywordTableModel : public TickedRows<catalog::KeywordRow> {
  Q_OBJECT
public:
  // ColumnCount must stay last, because columnCount returns it; a new column goes before it.
  enum Column { Tick = kTickColumn, Category, Keyword, Source, Enabled, Time1, Time2, ColumnCount };

  using TickedRows::TickedRows;

  // New rows, every tick clear.
  void SetRows(std::vector<catalog::KeywordRow> rows) { ResetRows(std::move(rows), false); }

  void SetTickedEnabled(bool enabled);
  void SetTickedCategory(std::int64_t clsid, const std::string& name);
  void SetTickedSource(const std::string& source);

  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
};

} // namespace lanshan::gui

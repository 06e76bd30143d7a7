#pragma once
// The subscription page window's rows with a tick per row.

#include "core/catalog/subscribed_pages.h"
#include "gui/catalog/ticked_table_model.h"

#include <cstddef>
#include <string>
#include <vector>

namespace lanshan::gui {

class SubscribedPageTableModel : public TickedRows<catalog::SubscribedPage> {
  Q_OBJECT
public:
  enum Column { Tick = kTickColumn, Name, Address, Category, Crawled, ColumnCount };

  using TickedRows::TickedRows;

  // New rows; those whose ids were ticked before stay ticked.
  void SetRows(std::vector<catalog::SubscribedPage> rows) { ResetRows(std::move(rows), true); }

  // The first `count` ticked rows show the category a batch change stored.
  void SetTickedCategory(const std::string& category, std::size_t count);

  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
};

} // namespace lanshan::gui

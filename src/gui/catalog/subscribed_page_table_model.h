#pragma once
// The subscription page window's rows with a tick per row. Ticks and the
// values an edit or batch change stored stay here; nothing is written back
// through the model.

#include "core/catalog/subscribed_pages.h"

#include <QAbstractTableModel>

#include <cstdint>
#include <set>
#include <vector>

namespace lanshan::gui {

class SubscribedPageTableModel : public QAbstractTableModel {
  Q_OBJECT
public:
  enum Column { Tick, Name, Address, Category, Crawled, ColumnCount };

  using QAbstractTableModel::QAbstractTableModel;

  // New rows; the pages of `ticked` stay ticked.
  void SetRows(std::vector<catalog::SubscribedPage> rows, const std::set<std::int64_t>& ticked = {});
  const catalog::SubscribedPage& Row(int row) const { return rows_[static_cast<std::size_t>(row)]; }
  int RowOf(std::int64_t id) const; // -1 when not listed
  void ReplaceRow(int row, catalog::SubscribedPage page);
  void RemoveRow(int row);

  void TickAll(bool ticked);
  std::vector<std::int64_t> TickedIds() const;
  // The first `count` ticked rows show the category a batch change stored.
  void SetTickedCategory(const std::string& category, std::size_t count);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
  std::vector<catalog::SubscribedPage> rows_;
  std::vector<char> ticks_;
};

} // namespace lanshan::gui

#pragma once
// Rows with a tick each in column 0, for the grids whose batch changes act on
// the ticked rows. Ticks and the values a batch change sets stay here and are
// never written back through the model.

#include <QAbstractTableModel>

#include <cstdint>
#include <vector>

namespace lanshan::gui {

class TickedTableModel : public QAbstractTableModel {
public:
  static constexpr int kTickColumn = 0;

  using QAbstractTableModel::QAbstractTableModel;

  int RowOf(std::int64_t id) const; // -1 when not listed
  void TickAll(bool ticked);
  std::vector<std::int64_t> TickedIds() const;

  int rowCount(const QModelIndex& parent = {}) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

protected:
  virtual std::int64_t IdAt(std::size_t row) const = 0;
  QVariant TickState(std::size_t row) const { return ticks_[row] ? Qt::Checked : Qt::Unchecked; }
  // Every cell of every row repaints.
  void AllChanged();

  std::vector<char> ticks_; // one per row
};

// The rows themselves; `Item` has an `id`.
template <class Item> class TickedRows : public TickedTableModel {
public:
  using TickedTableModel::TickedTableModel;

  const Item& Row(int row) const { return rows_[static_cast<std::size_t>(row)]; }

  // The row as an edit stored it; its tick stays.
  void ReplaceRow(int row, Item item) {
    if (row < 0 || row >= rowCount()) return;
    rows_[static_cast<std::size_t>(row)] = std::move(item);
    Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
  }

  void RemoveRow(int row) {
    if (row < 0 || row >= rowCount()) return;
    beginRemoveRows({}, row, row);
    rows_.erase(rows_.begin() + row);
    ticks_.erase(ticks_.begin() + row);
    endRemoveRows();
  }

protected:
  // New rows; with `keepTicks` the ids ticked before stay ticked, else every tick is clear.
  void ResetRows(std::vector<Item> rows, bool keepTicks) {
    const std::vector<std::int64_t> ticked = keepTicks ? TickedIds() : std::vector<std::int64_t>();
    beginResetModel();
    rows_ = std::move(rows);
    ticks_.assign(rows_.size(), 0);
    for (std::size_t i = 0; i < rows_.size(); ++i)
      for (std::int64_t id : ticked)
        if (rows_[i].id == id) ticks_[i] = 1;
    endResetModel();
  }

  // The grid shows what a batch change stored, ticks untouched.
  template <class Change> void ChangeTicked(Change change) {
    for (std::size_t i = 0; i < rows_.size(); ++i)
      if (ticks_[i]) change(rows_[i]);
    AllChanged();
  }

  std::int64_t IdAt(std::size_t row) const override { return rows_[row].id; }

  std::vector<Item> rows_;
};

} // namespace lanshan::gui

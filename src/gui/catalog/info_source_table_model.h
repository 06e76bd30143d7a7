#pragma once
// The information-source window's rows with a tick per row. Ticks and the
// values the changes set stay here and are never written back through the model.

#include "core/catalog/info_sources.h"

#include <QAbstractTableModel>

#include <cstdint>
#include <vector>

namespace lanshan::gui {

class InfoSourceTableModel : public QAbstractTableModel {
  Q_OBJECT
public:
  enum Column { Tick, Name, Address, Kind, Mode, Crawled, ColumnCount };

  using QAbstractTableModel::QAbstractTableModel;

  // New rows; those whose ids were ticked before stay ticked.
  void SetRows(std::vector<catalog::InfoSource> rows);
  const catalog::InfoSource& Row(int row) const { return rows_[static_cast<std::size_t>(row)]; }
  int RowOf(std::int64_t id) const; // -1 when not listed
  void ReplaceRow(int row, catalog::InfoSource source);
  void RemoveRow(int row);

  void TickAll(bool ticked);
  std::vector<std::int64_t> TickedIds() const;
  // The grid shows what a batch change stored, ticks untouched.
  void SetTickedMode(std::int64_t depth);
  void SetTickedKind(const std::string& kind);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
  template <class Change> void ChangeTicked(Change change);

  std::vector<catalog::InfoSource> rows_;
  std::vector<char> ticks_;
};

} // namespace lanshan::gui

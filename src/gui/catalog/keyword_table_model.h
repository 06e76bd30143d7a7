#pragma once
// The keyword manager's rows with a tick per row. Ticks and the values the
// batch changes set stay here and are never written back through the model.

#include "core/catalog/keyword_manager.h"

#include <QAbstractTableModel>

#include <cstdint>
#include <vector>

namespace lanshan::gui {

class KeywordTableModel : public QAbstractTableModel {
  Q_OBJECT
public:
  enum Column { Tick, Category, Keyword, Source, Enabled, Time1, Time2, ColumnCount };

  using QAbstractTableModel::QAbstractTableModel;

  // New rows, every tick clear.
  void SetRows(std::vector<catalog::KeywordRow> rows);
  const catalog::KeywordRow& Row(int row) const { return rows_[static_cast<std::size_t>(row)]; }
  int RowOf(std::int64_t id) const; // -1 when not listed
  void RemoveRow(int row);

  void TickAll(bool ticked);
  std::vector<std::int64_t> TickedIds() const;
  // The grid shows what a batch change stored, ticks untouched.
  void SetTickedEnabled(bool enabled);
  void SetTickedCategory(std::int64_t clsid, const std::string& name);
  void SetTickedSource(const std::string& source);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
  template <class Change> void ChangeTicked(Change change);

  std::vector<catalog::KeywordRow> rows_;
  std::vector<char> ticks_;
};

} // namespace lanshan::gui

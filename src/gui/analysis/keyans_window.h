#pragma once
// TfrmKeyAns: how many items each keyword collected on a chosen day, split by
// kind and sorted by one count; the selected keyword's daily counts over the
// last `days` days as a chart, and its items of that day for opening. The
// counts, the chart's points and the items are the core's.

#include "core/analysis/keyword_counts.h"
#include "core/analysis/keyword_items.h"
#include "core/analysis/keyword_sort.h"
#include "gui/analysis/analysis_context.h"

#include <QDialog>

#include <vector>

class QAction;
class QDateEdit;
class QMenu;
class QRadioButton;
class QStandardItemModel;
class QTableView;

namespace lanshan::gui {

class KeywordChart;

class TfrmKeyAns : public QDialog {
  Q_OBJECT
public:
  // Counts columns of DBGridEh2 and item columns of DBGridEh1.
  enum CountColumn { Keyword, News, Microblog, Other, Total, Surge };
  enum ItemColumn { Title, Kind, Source, Time };

  // Opens on today's counts, sorted by the total.
  explicit TfrmKeyAns(KeyAnsContext context);

  QStandardItemModel& Counts() { return *counts_; }
  QStandardItemModel& Items() { return *items_; }
  KeywordChart& Chart() { return *Chart1; }

  // Handlers
  void DateTimePicker1Change();
  void SortClick(analysis::KeywordSort sort);
  void N1Click(); // 刷新
  void DBGridEh2RowChanged();
  void N2Click(); // 打开网址
  void DBGridEh1DblClick();

private:
  void BuildTopBar();
  void BuildGrids();
  void PlaceOnOwner();
  store::Database& Db() const;
  text::LocalDateTime PickedDay() const;
  // The counts of the picked day again, then the keyword of the current row.
  void Reopen();
  void ShowCounts();
  void ShowItems();
  void SortItems(int column);
  const analysis::KeywordItem* CurrentItem() const;

  KeyAnsContext context_;
  analysis::KeywordSort sort_ = analysis::KeywordSort::Total;
  std::vector<analysis::KeywordCount> keywordCounts_;
  std::vector<analysis::KeywordItem> keywordItems_;
  bool reopening_ = false;

  QStandardItemModel* counts_ = nullptr;
  QStandardItemModel* items_ = nullptr;

  // Controls, named as the window design names them.
  QDateEdit* DateTimePicker1 = nullptr;
  QRadioButton* RadioButton1 = nullptr;
  QRadioButton* RadioButton2 = nullptr;
  QRadioButton* RadioButton4 = nullptr;
  QRadioButton* RadioButton3 = nullptr;
  QTableView* DBGridEh2 = nullptr;
  QTableView* DBGridEh1 = nullptr;
  KeywordChart* Chart1 = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QMenu* PopupMenu2 = nullptr;
  QAction* N1 = nullptr;
  QAction* N2 = nullptr;
};

} // namespace lanshan::gui

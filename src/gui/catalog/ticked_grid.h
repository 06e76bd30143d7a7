#pragma once
// The grid of a window whose batch changes act on the ticked rows (keyword
// manager, information sources, subscribed pages): the buttons that tick and
// untick every row, one row selected at a time, and the batch run on the
// ticked ids.

#include "gui/widgets/user_prompts.h"

#include <QString>

#include <cstdint>
#include <vector>

class QHBoxLayout;
class QMenu;
class QPushButton;
class QTableView;
class QWidget;

namespace lanshan::gui {

class TickedTableModel;

class TickedGrid {
public:
  // Controls named tickAllButton, untickAllButton and grid, children of `window`.
  TickedGrid(QWidget* window, TickedTableModel* model);

  // The two tick buttons in a row, built on the first call; a window that
  // places them elsewhere never asks for it.
  QHBoxLayout* TickRow();
  QTableView* View() const { return grid_; }
  QPushButton* TickAllButton() const { return tickAllButton_; }
  QPushButton* UntickAllButton() const { return untickAllButton_; }

  // The grid's pop-up menu; the right button selects the row under it first.
  void SetMenu(QMenu* menu);

  int CurrentRow() const; // -1 when none
  // The first row when `row` is not listed; nothing when the grid is empty.
  void SelectRowOrFirst(int row);

  // A batch on the ticked rows: `tickReminder` when none is ticked, else
  // `apply` with their ids; the current row stays current.
  template <class Apply> void Batch(UserPrompts& prompts, const char* tickReminder, Apply apply) {
    const std::vector<std::int64_t> ids = TickedIds();
    if (ids.empty()) {
      prompts.Inform(QString::fromUtf8(tickReminder));
      return;
    }
    const int row = CurrentRow();
    apply(ids);
    Reselect(row);
  }

private:
  std::vector<std::int64_t> TickedIds() const;
  void Reselect(int row);

  TickedTableModel* model_;
  QHBoxLayout* tickRow_ = nullptr;
  QPushButton* tickAllButton_;
  QPushButton* untickAllButton_;
  QTableView* grid_;
};

} // namespace lanshan::gui

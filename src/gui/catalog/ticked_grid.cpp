/*
 * Builds the read-only, one-row-at-a-time table over a TickedTableModel, plus the two buttons that
 * tick or untick every row. It also keeps the current row steady around batch changes. The buttons
 * act on the model directly, and TickRow lays them out only when a window asks for it. SetMenu
 * makes a right click select before the menu opens. Batch in the header reads CurrentRow before it
 * applies the change, and Reselect puts that row back afterwards if it is still in range.
 */
#include "gui/catalog/ticked_grid.h"

#include "gui/catalog/ticked_table_model.h"
#include "gui/widgets/dialog_button.h"
#include "gui/widgets/widget_helpers.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

#include <algorithm>

namespace lanshan::gui {

TickedGrid::TickedGrid(QWidget* window, TickedTableModel* model) : model_(model) {
  tickAllButton_ = DialogButton(window, "tickAllButton", QStringLiteral("全部选中"));
  untickAllButton_ = DialogButton(window, "untickAllButton", QStringLiteral("取消选中"));
  grid_ = Named(new QTableView(window), "grid");
  grid_->setModel(model);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->verticalHeader()->hide();
  grid_->horizontalHeader()->setSectionResizeMode(TickedTableModel::kTickColumn,
                                                  QHeaderView::ResizeToContents);

  // The model is the connection's context object, so these lambdas are dropped if the model is
  // destroyed before the buttons.
  QObject::connect(tickAllButton_, &QPushButton::clicked, model, [model] { model->TickAll(true); });
  QObject::connect(untickAllButton_, &QPushButton::clicked, model, [model] { model->TickAll(false); });
}

QHBoxLayout* TickedGrid::TickRow() {
  // The row is built only once, so a second call returns the same layout instead of moving the
  // buttons into a new one.
  if (!tickRow_) {
    tickRow_ = new QHBoxLayout;
    tickRow_->addWidget(tickAllButton_);
    tickRow_->addWidget(untickAllButton_);
    tickRow_->addStretch(1);
  }
  return tickRow_;
}

void TickedGrid::SetMenu(QMenu* menu) {
  QTableView* grid = grid_;
  grid->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(grid, &QWidget::customContextMenuRequested, menu, [grid, menu](const QPoint& at) {
    // A click on empty space selects nothing but still opens the menu, so the menu's handlers must
    // cope with there being no current row.
    const QModelIndex under = grid->indexAt(at);
    if (under.isValid()) grid->selectRow(under.row());
    menu->popup(grid->viewport()->mapToGlobal(at));
  });
}

int TickedGrid::CurrentRow() const {
  const QModelIndex current = grid_->currentIndex();
  return current.isValid() ? current.row() : -1;
}

// std::max turns the -1 that CurrentRow gives for no row into row 0; an empty model gets no
// selection at all.
void TickedGrid::SelectRowOrFirst(int row) {
  if (model_->rowCount() > 0) grid_->selectRow(std::max(row, 0));
}

std::vector<std::int64_t> TickedGrid::TickedIds() const {
  return model_->TickedIds();
}

void TickedGrid::Reselect(int row) {
  // The bounds check matters because a batch may remove rows: if row 3 was current and only 3 rows
  // remain, nothing is reselected.
  if (row >= 0 && row < model_->rowCount()) grid_->selectRow(row);
}

} // namespace lanshan::gui

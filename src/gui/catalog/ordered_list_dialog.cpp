/*
 * Shows an OrderedList's rows in a single-selection grid, and each button calls one of the list's
 * own functions: load fills the grid, while add, rename, remove and move each return an Outcome.
 * Took shows the outcome's message and records whether anything changed. Only a change leads to
 * Requery, which reloads every row and puts the current row back on a chosen id. Each row's id is
 * kept in the UserRole data of its name cell, and CurrentId reads it back, with 0 meaning no row.
 */
#include "gui/catalog/ordered_list_dialog.h"

#include "gui/widgets/dialog_button.h"
#include "gui/widgets/guarded.h"
#include "gui/widgets/user_prompts.h"
#include "gui/widgets/widget_helpers.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace lanshan::gui {

namespace {

// Builds a tool button that shows an arrow; it is parented to the dialog so it is freed with it.
QToolButton* Arrow(QWidget* parent, const char* name, Qt::ArrowType arrow, const QString& hint) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setArrowType(arrow);
  button->setToolTip(hint);
  return button;
}

} // namespace

OrderedListDialog::OrderedListDialog(OrderedList list, UserPrompts& prompts, QWidget* parent)
    : QDialog(parent), list_(std::move(list)), prompts_(prompts, this) {
  setObjectName(list_.objectName);
  setWindowTitle(list_.title);
  // Both branches start the window at 348 by 334; fixedSize only decides whether the user can
  // resize it.
  if (list_.fixedSize)
    setFixedSize(348, 334);
  else
    resize(348, 334);

  // The position column exists only when positionColumn is named, and it is hidden at once, so the
  // user sees names alone.
  const bool positions = !list_.positionColumn.isEmpty();
  grid = new QTableWidget(0, positions ? 2 : 1, this);
  grid->setObjectName(QStringLiteral("grid"));
  grid->setHorizontalHeaderLabels(positions ? QStringList{list_.column, list_.positionColumn}
                                            : QStringList{list_.column});
  if (positions) grid->setColumnHidden(1, true);
  grid->horizontalHeader()->setStretchLastSection(true);
  grid->verticalHeader()->hide();
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);

  addButton = DialogButton(this, "addButton", QStringLiteral("新增"));
  deleteButton = DialogButton(this, "deleteButton", QStringLiteral("删除"));
  editButton = DialogButton(this, "editButton", QStringLiteral("修改"));
  okButton = DialogButton(this, "okButton", QStringLiteral("确定"));
  upButton = Arrow(this, "upButton", Qt::UpArrow, QStringLiteral("向上调整"));
  downButton = Arrow(this, "downButton", Qt::DownArrow, QStringLiteral("向下调整"));

  auto* arrows = new QVBoxLayout;
  arrows->addStretch(1);
  arrows->addWidget(upButton);
  arrows->addWidget(downButton);
  arrows->addStretch(1);
  auto* top = new QHBoxLayout;
  top->addWidget(grid, 1);
  top->addLayout(arrows);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {addButton, deleteButton, editButton, okButton})
    buttons->addWidget(button);
  auto* box = new QVBoxLayout(this);
  box->addLayout(top, 1);
  box->addLayout(buttons);

  connect(addButton, &QPushButton::clicked, this, [this] { Guarded([this] { AddClick(); }); });
  connect(editButton, &QPushButton::clicked, this, [this] { Guarded([this] { EditClick(); }); });
  connect(deleteButton, &QPushButton::clicked, this, [this] { Guarded([this] { DeleteClick(); }); });
  connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(upButton, &QToolButton::clicked, this, [this] { Guarded([this] { MoveClick(true); }); });
  connect(downButton, &QToolButton::clicked, this, [this] { Guarded([this] { MoveClick(false); }); });
  // With id 0, the first row becomes current unless a listed row carries id 0.
  Requery(0);
}

void OrderedListDialog::Requery(std::int64_t selectId) {
  grid->setRowCount(0);
  int current = 0;
  for (const OrderedListRow& listed : list_.load()) {
    const int row = grid->rowCount();
    grid->insertRow(row);
    auto* name = new QTableWidgetItem(FromStd(listed.name));
    name->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(listed.id));
    grid->setItem(row, 0, name);
    if (grid->columnCount() > 1)
      grid->setItem(row, 1, new QTableWidgetItem(QString::number(listed.position)));
    if (listed.id == selectId) current = row;
  }
  // An empty list leaves no current row; CurrentId then returns 0, and every handler treats 0 as
  // nothing to do.
  if (grid->rowCount() > 0) grid->setCurrentCell(current, 0);
}

std::int64_t OrderedListDialog::CurrentId() const {
  const QTableWidgetItem* item = grid->currentRow() < 0 ? nullptr : grid->item(grid->currentRow(), 0);
  return item ? item->data(Qt::UserRole).toLongLong() : 0;
}

bool OrderedListDialog::Took(const catalog::Outcome& outcome) {
  if (!outcome.message.empty()) prompts_.Inform(FromStd(outcome.message));
  // changed_ is never reset, so Changed reports whether any action during this run changed the
  // list.
  if (outcome.changed) changed_ = true;
  return outcome.changed;
}

void OrderedListDialog::AddClick() {
  QString typed;
  if (!prompts_.AskText(QString::fromUtf8(list_.addPrompt), QString::fromUtf8(list_.addCaption), typed))
    return;
  const catalog::Outcome outcome = list_.add(ToStd(typed));
  // The new row is found again by the id the outcome returns.
  if (Took(outcome)) Requery(outcome.id);
}

void OrderedListDialog::EditClick() {
  const std::int64_t id = CurrentId();
  if (id == 0) return;
  // The current name is the starting text, so a rename edits the name instead of retyping it.
  QString typed = grid->item(grid->currentRow(), 0)->text();
  if (!prompts_.AskText(QString::fromUtf8(list_.renamePrompt), QString::fromUtf8(list_.renameCaption), typed))
    return;
  if (Took(list_.rename(id, ToStd(typed)))) Requery(id);
}

void OrderedListDialog::DeleteClick() {
  const std::int64_t id = CurrentId();
  if (id == 0) return;
  const int row = grid->currentRow();
  if (!Took(list_.remove(id))) return;
  Requery(0);
  // The cursor keeps the same index, or moves to the new last row: deleting row 4 of 5 leaves rows
  // 0 to 3, and min(4, 3) makes row 3 current.
  if (grid->rowCount() > 0) grid->setCurrentCell(std::min(row, grid->rowCount() - 1), 0);
}

void OrderedListDialog::MoveClick(bool up) {
  const std::int64_t id = CurrentId();
  if (id == 0) return;
  if (Took(list_.move(id, up))) Requery(id);
}

} // namespace lanshan::gui

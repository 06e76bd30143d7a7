#include "gui/catalog/subscription_category_dialog.h"

#include "core/catalog/subscription_categories.h"
#include "gui/app/user_prompts.h"
#include "gui/catalog/dialog_button.h"
#include "gui/catalog/guarded.h"
#include "gui/widgets/widget_helpers.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace lanshan::gui {

namespace msg = catalog::subscription_messages;

namespace {

QToolButton* Arrow(QWidget* parent, const char* name, Qt::ArrowType arrow, const QString& hint) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setArrowType(arrow);
  button->setToolTip(hint);
  return button;
}

} // namespace

TfrmOrderCls::TfrmOrderCls(store::Database& db, UserPrompts& prompts, QWidget* parent)
    : QDialog(parent), db_(db), prompts_(prompts) {
  setObjectName(QStringLiteral("frmOrderCls"));
  setWindowTitle(QStringLiteral("订阅栏目管理"));
  setFixedSize(348, 334);

  grid = new QTableWidget(0, 1, this);
  grid->setObjectName(QStringLiteral("grid"));
  grid->setHorizontalHeaderLabels({QStringLiteral("订阅栏目")});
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
  Requery(0);
}

void TfrmOrderCls::Requery(std::int64_t selectId) {
  grid->setRowCount(0);
  int current = 0;
  for (const catalog::SubscriptionCategory& category : catalog::LoadSubscriptionCategories(db_)) {
    const int row = grid->rowCount();
    grid->insertRow(row);
    auto* name = new QTableWidgetItem(FromStd(category.name));
    name->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(category.id));
    grid->setItem(row, 0, name);
    if (category.id == selectId) current = row;
  }
  if (grid->rowCount() > 0) grid->setCurrentCell(current, 0);
}

std::int64_t TfrmOrderCls::CurrentId() const {
  const QTableWidgetItem* item = grid->currentRow() < 0 ? nullptr : grid->item(grid->currentRow(), 0);
  return item ? item->data(Qt::UserRole).toLongLong() : 0;
}

void TfrmOrderCls::AddClick() {
  QString typed;
  if (!prompts_.AskText(QString::fromUtf8(msg::kAddCategoryPrompt),
                        QString::fromUtf8(msg::kAddCategoryCaption), typed))
    return;
  const catalog::Outcome outcome = catalog::AddSubscriptionCategory(db_, ToStd(typed));
  if (!outcome.message.empty()) prompts_.Inform(FromStd(outcome.message));
  if (!outcome.changed) return;
  changed_ = true;
  Requery(outcome.id);
}

void TfrmOrderCls::EditClick() {
  const std::int64_t id = CurrentId();
  if (id == 0) return;
  QString typed = grid->item(grid->currentRow(), 0)->text();
  if (!prompts_.AskText(QString::fromUtf8(msg::kRenameCategoryPrompt),
                        QString::fromUtf8(msg::kRenameCategoryCaption), typed))
    return;
  const catalog::Outcome outcome = catalog::RenameSubscriptionCategory(db_, id, ToStd(typed));
  if (!outcome.message.empty()) prompts_.Inform(FromStd(outcome.message));
  if (!outcome.changed) return;
  changed_ = true;
  Requery(id);
}

void TfrmOrderCls::DeleteClick() {
  const std::int64_t id = CurrentId();
  if (id == 0) return;
  const int row = grid->currentRow();
  const catalog::Outcome outcome = catalog::DeleteSubscriptionCategory(db_, id);
  if (!outcome.message.empty()) prompts_.Inform(FromStd(outcome.message));
  if (!outcome.changed) return;
  changed_ = true;
  Requery(0);
  if (grid->rowCount() > 0) grid->setCurrentCell(std::min(row, grid->rowCount() - 1), 0);
}

void TfrmOrderCls::MoveClick(bool up) {
  const std::int64_t id = CurrentId();
  if (id == 0) return;
  const catalog::Outcome outcome = catalog::MoveSubscriptionCategory(
      db_, id, up ? catalog::SubscriptionMove::Up : catalog::SubscriptionMove::Down);
  if (!outcome.message.empty()) prompts_.Inform(FromStd(outcome.message));
  if (!outcome.changed) return;
  changed_ = true;
  Requery(id);
}

} // namespace lanshan::gui

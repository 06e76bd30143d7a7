/*
 * Runs the modal window that lists information-source websites with a tick per row. It adds,
 * edits, deletes and batch-changes them through the catalog functions. Requery reloads the whole
 * list and reselects a row by id, while edits, deletes and batch changes patch the model in place
 * once the database call succeeds. Each success sets changed_, and done calls endWebsitePass_ at
 * most once when the window closes. The grid's context menu drives the same handlers by clicking
 * the buttons.
 */
#include "gui/catalog/info_source_window.h"

#include "core/catalog/info_sources.h"
#include "gui/catalog/add_website_dialog.h"
#include "gui/catalog/batch_pickers.h"
#include "gui/catalog/grid_footer.h"
#include "gui/catalog/info_source_table_model.h"
#include "gui/catalog/kind_picker.h"
#include "gui/catalog/ticked_grid.h"
#include "gui/widgets/dialog_button.h"
#include "gui/widgets/guarded.h"
#include "gui/widgets/user_prompts.h"
#include "gui/widgets/widget_helpers.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace lanshan::gui {

namespace msg = catalog::messages;

namespace {

// Finds a stored depth's position by comparing its mode text with each entry of kModeTexts. A
// depth whose text matches none of them falls back to kPresetModePosition.
int ModePosition(std::int64_t depth) {
  const std::string text = catalog::ModeText(depth);
  for (std::size_t i = 0; i < catalog::kModeTexts.size(); ++i)
    if (text == catalog::kModeTexts[i]) return static_cast<int>(i);
  return catalog::kPresetModePosition;
}

// The reverse of ModePosition. A negative or too-large position uses the preset position, so any
// picker index yields a valid depth.
std::int64_t ModeAt(int position) {
  if (position < 0 || position >= static_cast<int>(catalog::kModeTexts.size()))
    position = catalog::kPresetModePosition;
  return catalog::ModeValue(catalog::kModeTexts[static_cast<std::size_t>(position)]);
}

} // namespace

TfrmWebSource::TfrmWebSource(store::Database& db, UserPrompts& prompts, std::function<void()> endWebsitePass,
                             QWidget* parent)
    : QDialog(parent), db_(db), prompts_(prompts, this), endWebsitePass_(std::move(endWebsitePass)) {
  setObjectName(QStringLiteral("frmWebSource"));
  setWindowTitle(QStringLiteral("管理信息源网站"));
  setFixedSize(589, 547);

  auto* note = Named(new QLabel(QString::fromUtf8(msg::kInfoSourceWindowNote), this), "noteLabel");
  note->setWordWrap(true);
  note->setStyleSheet(QStringLiteral("color: #ff0000;"));

  model_ = new InfoSourceTableModel(this);
  grid_ = std::make_unique<TickedGrid>(this, model_);
  QTableView* grid = grid_->View();
  grid->setColumnWidth(InfoSourceTableModel::Name, 110);
  grid->setColumnWidth(InfoSourceTableModel::Address, 170);
  grid->setColumnWidth(InfoSourceTableModel::Kind, 50);
  grid->setColumnWidth(InfoSourceTableModel::Mode, 70);
  // The last column, the crawl time, takes whatever width is left.
  grid->horizontalHeader()->setStretchLastSection(true);
  footer_ = new GridFooter(grid, this);
  // The Name column carries the fixed label, and ShowCount writes the number under the Address
  // column next to it.
  footer_->SetText(InfoSourceTableModel::Name, QStringLiteral("网站数 "));

  addButton = DialogButton(this, "addButton", QStringLiteral("新增信息源网站"));
  editButton = DialogButton(this, "editButton", QStringLiteral("修改信息源网站"));
  deleteButton = DialogButton(this, "deleteButton", QStringLiteral("删除信息源网站"));
  batchModeButton = DialogButton(this, "batchModeButton", QStringLiteral("批改采集方式"));
  batchKindButton = DialogButton(this, "batchKindButton", QStringLiteral("批改类别"));
  okButton = DialogButton(this, "okButton", QStringLiteral("确  定"));
  auto* buttons = new QGridLayout;
  buttons->addWidget(addButton, 0, 0);
  buttons->addWidget(editButton, 0, 1);
  buttons->addWidget(deleteButton, 0, 2);
  buttons->addWidget(batchModeButton, 1, 0);
  buttons->addWidget(batchKindButton, 1, 1);
  buttons->addWidget(okButton, 1, 2);

  auto* box = new QVBoxLayout(this);
  box->addWidget(note);
  box->addLayout(grid_->TickRow());
  box->addWidget(grid, 1);
  box->addWidget(footer_);
  box->addLayout(buttons);

  // Connects a button so that a click runs the member handler inside Guarded.
  const auto handle = [this](QPushButton* button, void (TfrmWebSource::*handler)()) {
    connect(button, &QPushButton::clicked, this,
            [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
  };
  handle(addButton, &TfrmWebSource::AddClick);
  handle(editButton, &TfrmWebSource::EditClick);
  handle(deleteButton, &TfrmWebSource::DeleteClick);
  handle(batchModeButton, &TfrmWebSource::BatchModeClick);
  handle(batchKindButton, &TfrmWebSource::BatchKindClick);
  // Accepting goes through the overridden done, which ends the crawler pass after changes.
  connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(grid, &QTableView::doubleClicked, this, [this] { Guarded([this] { EditClick(); }); });
  BuildGridMenu();

  // Centres the window on the primary screen's available area, when there is a primary screen.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame = geometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
  Requery(0);
}

void TfrmWebSource::BuildGridMenu() {
  gridMenu = Named(new QMenu(this), "gridMenu");
  // The tick-all and untick-all entries reuse TickedGrid's own buttons, so every menu entry maps
  // to a button.
  const std::pair<const char*, QPushButton*> items[] = {
      {"新增信息源网站&", addButton},          {"修改信息源网站&", editButton},
      {"删除信息源网站&", deleteButton},       {"全部选中&", grid_->TickAllButton()},
      {"取消选中&", grid_->UntickAllButton()}, {"批改采集方式&", batchModeButton},
      {"批发分类栏目&", batchKindButton},
  };
  for (const auto& [caption, button] : items) {
    QAction* action = gridMenu->addAction(QString::fromUtf8(caption));
    // Each action is named after its button with "Item" appended. A trigger clicks that button, so
    // the button's guarded handler is the one that runs.
    action->setObjectName(button->objectName() + QStringLiteral("Item"));
    connect(action, &QAction::triggered, button, &QPushButton::click);
  }
  grid_->SetMenu(gridMenu);
}

void TfrmWebSource::Requery(std::int64_t id) {
  try {
    // A failing query leaves an empty grid instead of passing the exception on.
    model_->SetRows(catalog::ListInfoSources(db_));
  } catch (const std::exception&) {
    model_->SetRows({});
  }
  // An id of 0 passes -1 as the row to select. Otherwise RowOf looks up the row holding that id.
  grid_->SelectRowOrFirst(id != 0 ? model_->RowOf(id) : -1);
  ShowCount();
}

void TfrmWebSource::ShowCount() {
  footer_->SetText(InfoSourceTableModel::Address, QString::number(model_->rowCount()));
}

void TfrmWebSource::AddClick() {
  catalog::WebsiteInput input;
  QString kind;
  int mode = catalog::kPresetModePosition;
  {
    Tfrmaddweb dialog(prompts_, this);
    dialog.setWindowTitle(QStringLiteral("新增信息源网站"));
    dialog.ShowLists(true, true);
    dialog.EnableFeedNote({});
    dialog.exec();
    input = dialog.Result();
    kind = dialog.KindText();
    mode = dialog.ModeIndex();
  }
  if (!input.ok) return;
  const int row = grid_->CurrentRow();
  // The current row's id is remembered so the selection stays after the reload. For example, with
  // row id 7 current, Requery(7) runs; with an empty grid, the new source's id is selected
  // instead.
  const std::int64_t current = row < 0 ? 0 : model_->Row(row).id;
  const catalog::Outcome outcome = catalog::AddInfoSource(db_, input, ToStd(kind), ModeAt(mode));
  if (!outcome.message.empty()) prompts_.Inform(FromStd(outcome.message));
  // Nothing was stored, so the grid is not reloaded.
  if (!outcome.changed) return;
  changed_ = true;
  Requery(current != 0 ? current : outcome.id);
}

void TfrmWebSource::EditClick() {
  const int row = grid_->CurrentRow();
  if (row < 0) return;
  // This is a copy, because it is later moved into ReplaceRow with the new values.
  catalog::InfoSource source = model_->Row(row);
  catalog::WebsiteInput input;
  QString kind;
  int mode = catalog::kPresetModePosition;
  {
    Tfrmaddweb dialog(prompts_, this);
    dialog.PrepareEdit(FromStd(source.name), FromStd(source.address));
    dialog.setWindowTitle(QStringLiteral("修改信息源网站"));
    dialog.ShowLists(true, true);
    dialog.SelectKind(FromStd(source.kind));
    dialog.SelectMode(ModePosition(source.depth));
    dialog.EnableFeedNote({});
    dialog.exec();
    input = dialog.Result();
    kind = dialog.KindText();
    mode = dialog.ModeIndex();
  }
  if (!input.ok) return;
  const catalog::Outcome outcome = catalog::EditInfoSource(db_, source.id, input, ToStd(kind), ModeAt(mode));
  if (!outcome.message.empty()) prompts_.Inform(FromStd(outcome.message));
  if (!outcome.changed) return;
  changed_ = true;
  // The row shows what was stored, and only once it is.
  source.name = input.name;
  source.address = input.address;
  source.kind = ToStd(kind);
  source.depth = ModeAt(mode);
  model_->ReplaceRow(row, std::move(source));
  // ReplaceRow keeps the row at its index, so the same index is selected again.
  grid_->View()->selectRow(row);
}

void TfrmWebSource::DeleteClick() {
  const int row = grid_->CurrentRow();
  if (row < 0) return;
  // This reference is used only for the question and the delete, both before RemoveRow invalidates
  // it.
  const catalog::InfoSource& source = model_->Row(row);
  if (!prompts_.AskYesNo(FromStd(catalog::DeleteInfoSourceQuestion(source.name)),
                         QString::fromUtf8(msg::kDeleteInfoSourceCaption)))
    return;
  if (!catalog::DeleteInfoSource(db_, source.id).ok) return;
  changed_ = true;
  model_->RemoveRow(row);
  // Selects the row now at the same index, or the new last row. For example, deleting row 4 of 5
  // leaves rows 0 to 3, and row 3 is selected.
  if (model_->rowCount() > 0) grid_->View()->selectRow(std::min(row, model_->rowCount() - 1));
  ShowCount();
}

void TfrmWebSource::BatchModeClick() {
  // Batch hands the ticked ids to the lambda. A cancelled picker or a failed update leaves both
  // the database and the model unchanged.
  grid_->Batch(prompts_, msg::kTickForMode, [this](const std::vector<std::int64_t>& ids) {
    TfrmEditCJFS picker(this);
    if (picker.exec() != QDialog::Accepted) return;
    const std::int64_t depth = ModeAt(picker.ChoiceIndex());
    if (!catalog::SetInfoSourcesMode(db_, ids, depth).ok) return;
    changed_ = true;
    // The ticked rows in the model take the new depth only after the database accepted it, so they
    // show what was stored.
    model_->SetTickedMode(depth);
  });
}

void TfrmWebSource::BatchKindClick() {
  grid_->Batch(prompts_, msg::kTickForKind, [this](const std::vector<std::int64_t>& ids) {
    TfrmeditNewstype picker(this);
    if (picker.exec() != QDialog::Accepted) return;
    const std::string kind = ToStd(picker.Kind());
    if (!catalog::SetInfoSourcesKind(db_, ids, kind).ok) return;
    changed_ = true;
    model_->SetTickedKind(kind);
  });
}

void TfrmWebSource::done(int result) {
  // However the window closes, a changed list ends the crawler's running pass.
  if (changed_ && endWebsitePass_) {
    // std::exchange clears the member before the call, so a later done never calls it again.
    const std::function<void()> endPass = std::exchange(endWebsitePass_, nullptr);
    endPass();
  }
  QDialog::done(result);
}

} // namespace lanshan::gui

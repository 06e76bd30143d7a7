/*
 * Runs the modal keyword manager: a category filter, a search box, a ticked grid of keywords, and
 * buttons for single and batch changes. The grid's rows come either from the filter through
 * Requery or from the search through SearchClick, and each replaces the model's rows. Adds and
 * edits go through TfrmAddKey, which writes to the database itself, so the grid is requeried
 * afterwards. Deletes and batch edits call the catalog functions and patch the model on success.
 * changed_ gathers whether anything was written, including the child dialogs' Changed().
 */
#include "gui/catalog/keyword_manager_dialog.h"

#include "core/catalog/catalog_messages.h"
#include "core/catalog/categories.h"
#include "core/catalog/keyword_manager.h"
#include "core/catalog/keywords.h"
#include "gui/catalog/add_keyword_dialog.h"
#include "gui/catalog/batch_pickers.h"
#include "gui/catalog/category_dialog.h"
#include "gui/catalog/keyword_table_model.h"
#include "gui/catalog/ticked_grid.h"
#include "gui/widgets/dialog_button.h"
#include "gui/widgets/guarded.h"
#include "gui/widgets/user_prompts.h"
#include "gui/widgets/widget_helpers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace lanshan::gui {

namespace msg = catalog::messages;

namespace {

// Builds a combo box with an object name and fixed items.
QComboBox* List(QWidget* parent, const char* name, const QStringList& items) {
  auto* list = new QComboBox(parent);
  list->setObjectName(QString::fromLatin1(name));
  list->addItems(items);
  return list;
}

} // namespace

Tfrmkeyword::Tfrmkeyword(store::Database& db, UserPrompts& prompts, std::string sourceScope,
                         std::function<void()> startNewKeyCollector, QWidget* parent)
    : QDialog(parent), db_(db), prompts_(prompts, this), sourceScope_(std::move(sourceScope)),
      startNewKeyCollector_(std::move(startNewKeyCollector)) {
  setObjectName(QStringLiteral("frmkeyword"));
  setWindowTitle(QStringLiteral("管理关键词"));
  resize(555, 564);

  // The "all" text heads both search lists and is the filter entry first kept by FillFilter.
  const QString all = QString::fromUtf8(msg::kAll);
  clsFilter = List(this, "clsFilter", {});
  manageClsButton = DialogButton(this, "manageClsButton", QStringLiteral("管理分类栏目"));
  auto* filterRow = new QHBoxLayout;
  filterRow->addWidget(new QLabel(QStringLiteral("分类栏目："), this));
  filterRow->addWidget(clsFilter, 1);
  filterRow->addWidget(manageClsButton);

  auto* search = new QGroupBox(QStringLiteral("检索条件"), this);
  searchText = new QLineEdit(search);
  searchText->setObjectName(QStringLiteral("searchText"));
  searchSource = List(search, "searchSource", {all, QString::fromUtf8(catalog::kSourceWebsites)});
  searchState = List(search, "searchState",
                     {all, QString::fromUtf8(msg::kEnabledState), QString::fromUtf8(msg::kDisabledState)});
  searchButton = DialogButton(search, "searchButton", QStringLiteral("检索"));
  auto* searchRow = new QHBoxLayout(search);
  searchRow->addWidget(new QLabel(QStringLiteral("关键词:"), search));
  searchRow->addWidget(searchText, 1);
  searchRow->addWidget(searchSource);
  searchRow->addWidget(searchState);
  searchRow->addWidget(searchButton);

  model_ = new KeywordTableModel(this);
  grid_ = std::make_unique<TickedGrid>(this, model_);
  countLabel = new QLabel(this);
  countLabel->setObjectName(QStringLiteral("countLabel"));

  addButton = DialogButton(this, "addButton", QStringLiteral("新增关键词"));
  editButton = DialogButton(this, "editButton", QStringLiteral("修改关键词"));
  deleteButton = DialogButton(this, "deleteButton", QStringLiteral("删除关键词"));
  okButton = DialogButton(this, "okButton", QStringLiteral("确  定"));
  batchEnabledButton = DialogButton(this, "batchEnabledButton", QStringLiteral("批改启用状态"));
  batchClsButton = DialogButton(this, "batchClsButton", QStringLiteral("批改分类栏目"));
  batchSourceButton = DialogButton(this, "batchSourceButton", QStringLiteral("批改采集来源"));
  batchDeleteButton = DialogButton(this, "batchDeleteButton", QStringLiteral("批量删除"));
  auto* buttons = new QGridLayout;
  buttons->addWidget(addButton, 0, 0);
  buttons->addWidget(editButton, 0, 1);
  buttons->addWidget(deleteButton, 0, 2);
  buttons->addWidget(okButton, 0, 3);
  buttons->addWidget(batchEnabledButton, 1, 0);
  buttons->addWidget(batchClsButton, 1, 1);
  buttons->addWidget(batchSourceButton, 1, 2);
  buttons->addWidget(batchDeleteButton, 1, 3);

  auto* box = new QVBoxLayout(this);
  box->addLayout(filterRow);
  box->addWidget(search);
  box->addLayout(grid_->TickRow());
  box->addWidget(grid_->View(), 1);
  box->addWidget(countLabel);
  box->addLayout(buttons);

  // Any change of category reloads the grid. FillFilter blocks this signal so that refilling the
  // list does not reload mid-fill.
  connect(clsFilter, &QComboBox::currentIndexChanged, this, [this] { Guarded([this] { FilterChange(); }); });
  connect(manageClsButton, &QPushButton::clicked, this,
          [this] { Guarded([this] { ManageCategoriesClick(); }); });
  connect(searchButton, &QPushButton::clicked, this, [this] { Guarded([this] { SearchClick(); }); });
  connect(grid_->View(), &QTableView::doubleClicked, this, [this] { Guarded([this] { EditClick(); }); });
  connect(addButton, &QPushButton::clicked, this, [this] { Guarded([this] { AddClick(); }); });
  connect(editButton, &QPushButton::clicked, this, [this] { Guarded([this] { EditClick(); }); });
  connect(deleteButton, &QPushButton::clicked, this, [this] { Guarded([this] { DeleteClick(); }); });
  connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(batchEnabledButton, &QPushButton::clicked, this,
          [this] { Guarded([this] { BatchEnabledClick(); }); });
  connect(batchClsButton, &QPushButton::clicked, this, [this] { Guarded([this] { BatchCategoryClick(); }); });
  connect(batchSourceButton, &QPushButton::clicked, this,
          [this] { Guarded([this] { BatchSourceClick(); }); });
  connect(batchDeleteButton, &QPushButton::clicked, this,
          [this] { Guarded([this] { BatchDeleteClick(); }); });

  // FillFilter must come first because Requery reads the filter's current text.
  FillFilter(all);
  Requery(0);
}

void Tfrmkeyword::FillFilter(const QString& keep) {
  // Without the blocker, each clear and add could fire currentIndexChanged and call Requery with a
  // half-filled list.
  const QSignalBlocker quiet(clsFilter);
  clsFilter->clear();
  for (const std::string& name : catalog::KeywordCategoryFilter(db_))
    clsFilter->addItem(FromStd(name));
  // The previous entry is kept if it is still listed; otherwise the first entry is selected.
  const int kept = clsFilter->findText(keep);
  clsFilter->setCurrentIndex(kept < 0 ? 0 : kept);
}

void Tfrmkeyword::Requery(std::int64_t id) {
  try {
    // The filter's text is passed as the category name. A failing query gives an empty grid.
    model_->SetRows(catalog::ListKeywords(db_, ToStd(clsFilter->currentText())));
  } catch (const std::exception&) {
    model_->SetRows({});
  }
  grid_->SelectRowOrFirst(id != 0 ? model_->RowOf(id) : -1);
  ShowCount();
}

void Tfrmkeyword::ShowCount() {
  countLabel->setText(QStringLiteral("关键词数量: %1").arg(model_->rowCount()));
}

// Returns 0 for no current row, the same value Requery treats as "no id to return to".
std::int64_t Tfrmkeyword::CurrentId() const {
  const int row = grid_->CurrentRow();
  return row < 0 ? 0 : model_->Row(row).id;
}

void Tfrmkeyword::FilterChange() {
  Requery(0);
}

void Tfrmkeyword::SearchClick() {
  catalog::KeywordSearch search;
  // Only the text is trimmed. Source and state are passed as the combo texts, "all" included.
  search.text = ToStd(searchText->text().trimmed());
  search.source = ToStd(searchSource->currentText());
  search.state = ToStd(searchState->currentText());
  try {
    model_->SetRows(catalog::SearchKeywords(db_, search));
  } catch (const std::exception&) {
    model_->SetRows({});
  }
  // Search results always start at row 0.
  grid_->SelectRowOrFirst(0);
  ShowCount();
}

void Tfrmkeyword::AddClick() {
  // A filter with one entry or none is taken to mean no category exists yet, so adding is refused
  // with a message.
  if (clsFilter->count() <= 1) {
    prompts_.Inform(QString::fromUtf8(msg::kAddCategoryFirst));
    return;
  }
  TfrmAddKey dialog(db_, prompts_, sourceScope_, startNewKeyCollector_, this);
  // The current filter text is handed over as the starting category.
  dialog.PrepareAdd(clsFilter->currentText());
  // Each keyword of a continuous entry shows up at once.
  connect(&dialog, &TfrmAddKey::keywordAdded, this, [this] { Guarded([this] { Requery(CurrentId()); }); });
  dialog.exec();
  // The flag only ever turns on here, so an earlier change is never lost.
  changed_ = changed_ || dialog.Changed();
  // One more reload after the dialog closes keeps the current row by id.
  Requery(CurrentId());
}

void Tfrmkeyword::EditClick() {
  const std::int64_t id = CurrentId();
  if (id == 0) return;
  const std::optional<catalog::Keyword> keyword = catalog::FindKeyword(db_, id);
  // When no keyword is found for the id, the edit ends without opening the dialog.
  if (!keyword) return;
  TfrmAddKey dialog(db_, prompts_, sourceScope_, startNewKeyCollector_, this);
  dialog.PrepareEdit(*keyword);
  dialog.exec();
  changed_ = changed_ || dialog.Changed();
  // Reloads and returns to the edited keyword's row.
  Requery(id);
}

void Tfrmkeyword::DeleteClick() {
  const int row = grid_->CurrentRow();
  if (row < 0) return;
  // This reference is read only before RemoveRow invalidates it.
  const catalog::KeywordRow& keyword = model_->Row(row);
  if (!prompts_.AskYesNo(FromStd(catalog::DeleteKeywordQuestion(keyword.keyword)),
                         QString::fromUtf8(msg::kDeleteKeywordConfirmCaption)))
    return;
  const catalog::Outcome outcome = catalog::DeleteKeyword(db_, keyword.id);
  if (!outcome.ok) return; // batch-style errors end silently
  changed_ = true;
  // Removes the row in place instead of reloading, and the count is updated to match.
  model_->RemoveRow(row);
  ShowCount();
}

void Tfrmkeyword::BatchEnabledClick() {
  grid_->Batch(prompts_, msg::kTickForEnabled, [this](const std::vector<std::int64_t>& ids) {
    TfrmeditQYZT picker(this);
    if (picker.exec() != QDialog::Accepted) return;
    if (!catalog::SetKeywordsEnabled(db_, ids, picker.Enabled()).ok) return;
    changed_ = true;
    // The model's ticked rows take the value only after the database update succeeded.
    model_->SetTickedEnabled(picker.Enabled());
  });
}

void Tfrmkeyword::BatchCategoryClick() {
  grid_->Batch(prompts_, msg::kTickForCategory, [this](const std::vector<std::int64_t>& ids) {
    std::vector<TfrmeditCLS::Choice> choices;
    // The choices are read fresh from the database each time the batch runs, ordered as
    // LoadCategoriesByClsid returns them.
    for (const catalog::Category& category : catalog::LoadCategoriesByClsid(db_))
      choices.push_back({category.clsid, category.name});
    TfrmeditCLS picker(choices, this);
    // A clsid of 0 is treated as no choice made, like a cancel.
    if (picker.exec() != QDialog::Accepted || picker.Clsid() == 0) return;
    if (!catalog::MoveKeywordsToCategory(db_, ids, picker.Clsid()).ok) return;
    changed_ = true;
    model_->SetTickedCategory(picker.Clsid(), ToStd(picker.CategoryName()));
  });
}

void Tfrmkeyword::BatchSourceClick() {
  grid_->Batch(prompts_, msg::kTickForSource, [this](const std::vector<std::int64_t>& ids) {
    TfrmeditSource picker(this);
    if (picker.exec() != QDialog::Accepted) return;
    if (!catalog::SetKeywordsSource(db_, ids, ToStd(picker.Source())).ok) return;
    changed_ = true;
    model_->SetTickedSource(ToStd(picker.Source()));
  });
}

void Tfrmkeyword::BatchDeleteClick() {
  // Batch delete checks the ticks itself rather than through Batch, so that it can ask with the
  // number of keywords in the question.
  const std::vector<std::int64_t> ids = model_->TickedIds();
  if (ids.empty()) {
    prompts_.Inform(QString::fromUtf8(msg::kTickForDelete));
    return;
  }
  if (!prompts_.AskYesNo(FromStd(catalog::BatchDeleteQuestion(ids.size())),
                         QString::fromUtf8(msg::kBatchDeleteConfirmCaption)))
    return;
  // The row is remembered so that a failed delete reselects it.
  const int row = grid_->CurrentRow();
  if (!catalog::DeleteKeywords(db_, ids).ok) {
    if (row >= 0) grid_->View()->selectRow(row);
    return;
  }
  changed_ = true;
  // A successful delete reloads the whole list and starts at the first row.
  Requery(0);
}

void Tfrmkeyword::ManageCategoriesClick() {
  // The filter text is remembered so FillFilter can restore it after categories were added,
  // renamed or deleted.
  const QString previous = clsFilter->currentText();
  TfrmCls dialog(db_, prompts_, this);
  dialog.exec();
  changed_ = changed_ || dialog.Changed();
  // The category list may have changed in TfrmCls, so the filter is refilled before the reload.
  FillFilter(previous);
  Requery(CurrentId());
}

} // namespace lanshan::gui

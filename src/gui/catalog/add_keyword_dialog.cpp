/*
 * Builds the keyword add/edit dialog, fills its category list from the database, and hands each
 * save to the core's AddKeyword or EditKeyword. The constructor leaves the dialog in add mode.
 * PrepareEdit sets editedId_, and SaveClick uses that id to choose between editing and adding. In
 * add mode with 连续录入 ticked, a successful save clears the text and emits keywordAdded instead of
 * closing, so several keywords can be entered in one session. changed_ records whether any save in
 * that session altered data.
 */
#include "gui/catalog/add_keyword_dialog.h"

#include "core/catalog/catalog_messages.h"
#include "core/catalog/categories.h"
#include "gui/catalog/enter_key_walk.h"
#include "gui/widgets/guarded.h"
#include "gui/widgets/user_prompts.h"
#include "gui/widgets/widget_helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lanshan::gui {

namespace msg = catalog::messages;

TfrmAddKey::TfrmAddKey(store::Database& db, UserPrompts& prompts, std::string sourceScope,
                       std::function<void()> startNewKeyCollector, QWidget* parent)
    : QDialog(parent), db_(db), prompts_(prompts, this), sourceScope_(std::move(sourceScope)),
      startNewKeyCollector_(std::move(startNewKeyCollector)) {
  setObjectName(QStringLiteral("frmAddKey"));
  setWindowTitle(QString::fromUtf8(msg::kAddKeywordCaption));
  setFixedSize(372, 263);

  auto* note = new QLabel(QString::fromUtf8(msg::kKeywordNote), this);
  note->setStyleSheet(QStringLiteral("color: red;"));
  keywordEdit = new QLineEdit(this);
  keywordEdit->setObjectName(QStringLiteral("keywordEdit"));
  clsList = new QComboBox(this);
  clsList->setObjectName(QStringLiteral("clsList"));
  sourceList = new QComboBox(this);
  sourceList->setObjectName(QStringLiteral("sourceList"));
  sourceList->addItems({QString::fromUtf8(catalog::kSourceAll), QString::fromUtf8(catalog::kSourceWebsites)});
  enabledCheck = new QCheckBox(this);
  enabledCheck->setObjectName(QStringLiteral("enabledCheck"));
  continuousCheck = new QCheckBox(QStringLiteral("连续录入"), this);
  continuousCheck->setObjectName(QStringLiteral("continuousCheck"));
  continuousCheck->setChecked(true);
  saveButton = new QPushButton(QStringLiteral("保存"), this);
  saveButton->setObjectName(QStringLiteral("saveButton"));
  cancelButton = new QPushButton(QStringLiteral("取消"), this);
  cancelButton->setObjectName(QStringLiteral("cancelButton"));
  // Auto-default is off on both buttons so Enter is not taken by a default button; the
  // EnterKeyWalk below decides what Enter does.
  saveButton->setAutoDefault(false);
  cancelButton->setAutoDefault(false);

  auto* fields = new QFormLayout;
  fields->addRow(QStringLiteral("关  键  词："), keywordEdit);
  fields->addRow(QStringLiteral("分类栏目："), clsList);
  fields->addRow(QStringLiteral("采集来源："), sourceList);
  fields->addRow(QStringLiteral("是否启用："), enabledCheck);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(continuousCheck);
  buttons->addStretch(1);
  buttons->addWidget(saveButton);
  buttons->addWidget(cancelButton);
  auto* box = new QVBoxLayout(this);
  box->addWidget(note);
  box->addLayout(fields);
  box->addStretch(1);
  box->addLayout(buttons);

  // Enter walks text → category → source → 保存 (passing over a locked
  // category list) and saves there, so keywords can be entered by keyboard alone.
  new EnterKeyWalk({keywordEdit, clsList, sourceList, saveButton}, this);
  connect(saveButton, &QPushButton::clicked, this, [this] { Guarded([this] { SaveClick(); }); });
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

  // Each category's clsid is stored as the item data, so SaveClick reads it back with currentData
  // and SelectCategory can find an item by clsid; the names are only shown.
  for (const catalog::Category& category : catalog::LoadCategoriesByClsid(db_))
    clsList->addItem(FromStd(category.name), QVariant::fromValue<qlonglong>(category.clsid));
  // The dialog starts in add mode with the first category selected; PrepareAdd with a name or
  // PrepareEdit can follow to change that.
  PrepareAdd(QString());
}

void TfrmAddKey::PrepareAdd(const QString& category) {
  // An editedId_ of 0 is what marks add mode for SaveClick.
  editedId_ = 0;
  keywordEdit->clear();
  SelectCategory(0, category);
  sourceList->setCurrentIndex(0);
  enabledCheck->setChecked(true);
}

void TfrmAddKey::PrepareEdit(const catalog::Keyword& keyword) {
  setWindowTitle(QString::fromUtf8(msg::kEditKeywordCaption));
  editedId_ = keyword.id;
  keywordEdit->setText(FromStd(keyword.text));
  // Edit mode finds the category by clsid, not by name; a clsid missing from the list falls back
  // to the first entry.
  SelectCategory(keyword.clsid, QString());
  const int source = sourceList->findText(FromStd(keyword.source));
  // A stored source not among the listed ones selects the first entry, kSourceAll.
  sourceList->setCurrentIndex(source < 0 ? 0 : source);
  enabledCheck->setChecked(keyword.enabled);
  // Continuous entry applies only to adds, so its box is hidden; the edit branch of SaveClick
  // never reads it.
  continuousCheck->hide();
}

void TfrmAddKey::LockCategoryAndState() {
  clsList->setEnabled(false);
  enabledCheck->setEnabled(false);
}

void TfrmAddKey::SelectCategory(std::int64_t clsid, const QString& name) {
  // A nonzero clsid wins over the name: SelectCategory(5, name) looks for item data 5 and ignores
  // the name. With clsid 0 the name is matched as shown text. An unknown name, for which findText
  // gives -1, lands on index 0.
  int index = clsid != 0 ? clsList->findData(QVariant::fromValue<qlonglong>(clsid)) : clsList->findText(name);
  clsList->setCurrentIndex(index < 0 ? 0 : index);
}

void TfrmAddKey::SaveClick() {
  catalog::Keyword input;
  input.text = ToStd(keywordEdit->text());
  // This is the clsid set in the constructor; with no categories loaded there is no current item,
  // and the invalid QVariant converts to 0.
  input.clsid = clsList->currentData().toLongLong();
  input.source = ToStd(sourceList->currentText());
  input.enabled = enabledCheck->isChecked();

  if (editedId_ != 0) {
    const catalog::Outcome outcome = catalog::EditKeyword(db_, editedId_, input);
    if (!outcome.message.empty()) prompts_.Inform(FromStd(outcome.message));
    // Focus returns to the text box only for the empty-keyword message, so the user can type at
    // once; other refusals leave the focus where it is.
    if (outcome.message == msg::kKeywordEmpty) keywordEdit->setFocus();
    if (!outcome.ok) return;
    // An edit the core reports as unchanged does not clear a change made earlier in this session.
    changed_ = changed_ || outcome.changed;
    accept();
    return;
  }

  const catalog::KeywordOutcome outcome = catalog::AddKeyword(db_, input, sourceScope_);
  if (!outcome.message.empty()) prompts_.Inform(FromStd(outcome.message));
  if (outcome.message == msg::kKeywordEmpty) keywordEdit->setFocus();
  if (!outcome.ok) return;
  changed_ = true;
  // The callback may be empty, hence the check; the core's outcome alone decides whether a
  // collector is wanted.
  if (outcome.startNewKeyCollector && startNewKeyCollector_) startNewKeyCollector_();
  if (!continuousCheck->isChecked()) {
    accept();
    return;
  }
  // Continuous entry keeps the category, source and enabled state for the next keyword and clears
  // only the text.
  keywordEdit->clear();
  keywordEdit->setFocus();
  Q_EMIT keywordAdded();
}

} // namespace lanshan::gui

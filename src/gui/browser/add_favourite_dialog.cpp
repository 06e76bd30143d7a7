/*
 * A modal dialog with a name field and an editable folder list. Its confirm button checks the name
 * through the catalogue before accepting. The caller fills it, runs it, and after acceptance reads
 * Name and Folder; a refused name is reported through the dialog's own prompts and the dialog
 * stays open.
 */
#include "gui/browser/add_favourite_dialog.h"

#include "core/catalog/favourites.h"
#include "gui/widgets/user_prompts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lanshan::gui {

TfrmAddFavor::TfrmAddFavor(UserPrompts& prompts, QWidget* parent) : QDialog(parent), prompts_(prompts, this) {
  setObjectName(QStringLiteral("frmAddFavor"));
  setWindowTitle(QStringLiteral("加入收藏"));
  setModal(true);

  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->setEditable(true);
  // Typed folder names are not added to the list; a new folder reaches the caller only as Folder's
  // current text.
  ComboBox1->setInsertPolicy(QComboBox::NoInsert);
  BitBtn1 = new QPushButton(QStringLiteral("加入收藏"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setDefault(true);
  BitBtn2 = new QPushButton(QStringLiteral("取　消"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("名称"), Edit1);
  form->addRow(QStringLiteral("收藏文件夹"), ComboBox1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  auto* column = new QVBoxLayout(this);
  column->addLayout(form);
  column->addLayout(buttons);
  // Width fixed at 420; height is whatever the layout asks for.
  resize(420, sizeHint().height());

  connect(BitBtn1, &QPushButton::clicked, this, &TfrmAddFavor::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmAddFavor::Fill(const QString& name, const QStringList& folders, const QString& folder) {
  Edit1->setText(name);
  ComboBox1->clear();
  ComboBox1->addItems(folders);
  // Set after the items so the given folder shows even when it is not in the list; an empty folder
  // leaves the text blank.
  ComboBox1->setEditText(folder);
}

void TfrmAddFavor::ForEditing() {
  setWindowTitle(QStringLiteral("编辑收藏"));
  BitBtn1->setText(QStringLiteral("确定修改"));
}

QString TfrmAddFavor::Name() const {
  return Edit1->text().trimmed();
}

QString TfrmAddFavor::Folder() const {
  return ComboBox1->currentText();
}

void TfrmAddFavor::BitBtn1Click() {
  // The check gets the untrimmed text, while Name returns it trimmed.
  const catalog::Outcome checked = catalog::CheckFavouriteName(Edit1->text().toStdString());
  if (!checked.ok) {
    prompts_.Inform(QString::fromStdString(checked.message));
    return;
  }
  accept();
}

} // namespace lanshan::gui

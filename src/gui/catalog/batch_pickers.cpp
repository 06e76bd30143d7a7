/*
 * BatchPicker builds a fixed-size dialog with a label and a single control in one row, above OK
 * and Cancel buttons that accept or reject it. Each derived picker creates its control in its
 * member initialiser through Place, so the control goes into the row that the base constructor has
 * already built. It then fills the control, and its getters read the current choice at the time
 * they are called. TfrmEditCJFS can later be relabelled and refilled through Reuse.
 */
#include "gui/catalog/batch_pickers.h"

#include "core/catalog/keywords.h"
#include "gui/widgets/widget_helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lanshan::gui {

BatchPicker::BatchPicker(const char* name, const QString& caption, const QString& label, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QString::fromLatin1(name));
  setWindowTitle(caption);
  okButton = Named(new QPushButton(QStringLiteral("确     定"), this), "okButton");
  cancelButton = Named(new QPushButton(QStringLiteral("取　消"), this), "cancelButton");
  row_ = new QHBoxLayout;
  pickerLabel = Named(new QLabel(label, this), "pickerLabel");
  row_->addWidget(pickerLabel);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(okButton);
  buttons->addWidget(cancelButton);
  auto* box = new QVBoxLayout(this);
  box->addLayout(row_);
  box->addLayout(buttons);
  connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void BatchPicker::PlaceControl(QWidget* control) {
  control->setParent(this);
  row_->addWidget(control, 1);
  // The hint is raised to at least 300 by 110, so a 250 by 90 hint gives 300 by 110. Because the
  // size is fixed, the user cannot resize the picker.
  setFixedSize(sizeHint().expandedTo(QSize(300, 110)));
}

TfrmeditQYZT::TfrmeditQYZT(QWidget* parent)
    : BatchPicker("frmeditQYZT", QStringLiteral("批量修改关键词启用状态"), QStringLiteral("是否启用："),
                  parent),
      enabledCheck(Place(Named(new QCheckBox, "enabledCheck"))) {
  // The picker opens with the checkbox ticked, so Enabled() returns true unless the user clears
  // it.
  enabledCheck->setChecked(true);
}

bool TfrmeditQYZT::Enabled() const {
  return enabledCheck->isChecked();
}

TfrmeditCLS::TfrmeditCLS(const std::vector<Choice>& categories, QWidget* parent)
    : BatchPicker("frmeditCLS", QStringLiteral("批量修改分类栏目"), QStringLiteral("分类栏目:"), parent),
      clsList(Place(Named(new QComboBox, "clsList"))) {
  // Each entry carries its clsid as item data, and Clsid() reads that value back.
  for (const Choice& category : categories)
    clsList->addItem(FromStd(category.name), QVariant::fromValue<qlonglong>(category.clsid));
  // With no categories nothing is chosen. Clsid() then converts an invalid QVariant and returns 0,
  // and CategoryName() returns an empty string.
  clsList->setCurrentIndex(categories.empty() ? -1 : 0);
}

std::int64_t TfrmeditCLS::Clsid() const {
  return clsList->currentData().toLongLong();
}

QString TfrmeditCLS::CategoryName() const {
  return clsList->currentText();
}

TfrmeditSource::TfrmeditSource(QWidget* parent)
    : BatchPicker("frmeditSource", QStringLiteral("批量修改采集来源"), QStringLiteral("采集来源:"), parent),
      sourceList(Place(Named(new QComboBox, "sourceList"))) {
  sourceList->addItems({QString::fromUtf8(catalog::kSourceAll), QString::fromUtf8(catalog::kSourceWebsites)});
}

QString TfrmeditSource::Source() const {
  return sourceList->currentText();
}

TfrmEditCJFS::TfrmEditCJFS(QWidget* parent)
    : BatchPicker("frmEditCJFS", QStringLiteral("批量修改采集方式"), QStringLiteral("采集方式:"), parent),
      cjfsList(Place(Named(new QComboBox, "cjfsList"))) {
  cjfsList->addItems({QStringLiteral("深度采集"), QStringLiteral("快速采集"), QStringLiteral("极速采集")});
  // Index 1 is the middle entry, so that mode is preset.
  cjfsList->setCurrentIndex(1);
}

void TfrmEditCJFS::Reuse(const QString& caption, const QString& label, const QStringList& entries) {
  setWindowTitle(caption);
  pickerLabel->setText(label);
  cjfsList->clear();
  cjfsList->addItems(entries);
  // An empty list leaves nothing chosen, and ChoiceIndex() returns -1.
  cjfsList->setCurrentIndex(entries.isEmpty() ? -1 : 0);
  // Expanding to the current size means the picker only grows, for example when a longer label
  // comes in; it never shrinks below the size it already has.
  setFixedSize(sizeHint().expandedTo(size()));
}

QString TfrmEditCJFS::Choice() const {
  return cjfsList->currentText();
}

int TfrmEditCJFS::ChoiceIndex() const {
  return cjfsList->currentIndex();
}

} // namespace lanshan::gui

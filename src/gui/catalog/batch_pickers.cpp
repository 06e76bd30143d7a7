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

BatchPicker::BatchPicker(const char* name, const QString& caption, const QString& label, QWidget* control,
                         QWidget* parent)
    : QDialog(parent) {
  setObjectName(QString::fromLatin1(name));
  setWindowTitle(caption);
  okButton = Named(new QPushButton(QStringLiteral("确     定"), this), "okButton");
  cancelButton = Named(new QPushButton(QStringLiteral("取　消"), this), "cancelButton");
  control->setParent(this);
  auto* row = new QHBoxLayout;
  pickerLabel = Named(new QLabel(label, this), "pickerLabel");
  row->addWidget(pickerLabel);
  row->addWidget(control, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(okButton);
  buttons->addWidget(cancelButton);
  auto* box = new QVBoxLayout(this);
  box->addLayout(row);
  box->addLayout(buttons);
  setFixedSize(sizeHint().expandedTo(QSize(300, 110)));
  connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmeditQYZT::TfrmeditQYZT(QWidget* parent)
    : BatchPicker("frmeditQYZT", QStringLiteral("批量修改关键词启用状态"), QStringLiteral("是否启用："),
                  Named(new QCheckBox, "enabledCheck"), parent) {
  enabledCheck = findChild<QCheckBox*>(QStringLiteral("enabledCheck"));
  enabledCheck->setChecked(true);
}

bool TfrmeditQYZT::Enabled() const {
  return enabledCheck->isChecked();
}

TfrmeditCLS::TfrmeditCLS(const std::vector<Choice>& categories, QWidget* parent)
    : BatchPicker("frmeditCLS", QStringLiteral("批量修改分类栏目"), QStringLiteral("分类栏目:"),
                  Named(new QComboBox, "clsList"), parent) {
  clsList = findChild<QComboBox*>(QStringLiteral("clsList"));
  for (const Choice& category : categories)
    clsList->addItem(FromStd(category.name), QVariant::fromValue<qlonglong>(category.clsid));
  clsList->setCurrentIndex(categories.empty() ? -1 : 0);
}

std::int64_t TfrmeditCLS::Clsid() const {
  return clsList->currentData().toLongLong();
}

QString TfrmeditCLS::CategoryName() const {
  return clsList->currentText();
}

TfrmeditSource::TfrmeditSource(QWidget* parent)
    : BatchPicker("frmeditSource", QStringLiteral("批量修改采集来源"), QStringLiteral("采集来源:"),
                  Named(new QComboBox, "sourceList"), parent) {
  sourceList = findChild<QComboBox*>(QStringLiteral("sourceList"));
  sourceList->addItems({QString::fromUtf8(catalog::kSourceAll), QString::fromUtf8(catalog::kSourceWebsites)});
}

QString TfrmeditSource::Source() const {
  return sourceList->currentText();
}

TfrmEditCJFS::TfrmEditCJFS(QWidget* parent)
    : BatchPicker("frmEditCJFS", QStringLiteral("批量修改采集方式"), QStringLiteral("采集方式:"),
                  Named(new QComboBox, "cjfsList"), parent) {
  cjfsList = findChild<QComboBox*>(QStringLiteral("cjfsList"));
  cjfsList->addItems({QStringLiteral("深度采集"), QStringLiteral("快速采集"), QStringLiteral("极速采集")});
  cjfsList->setCurrentIndex(1);
}

void TfrmEditCJFS::Reuse(const QString& caption, const QString& label, const QStringList& entries) {
  setWindowTitle(caption);
  pickerLabel->setText(label);
  cjfsList->clear();
  cjfsList->addItems(entries);
  cjfsList->setCurrentIndex(entries.isEmpty() ? -1 : 0);
  setFixedSize(sizeHint().expandedTo(size()));
}

QString TfrmEditCJFS::Choice() const {
  return cjfsList->currentText();
}

int TfrmEditCJFS::ChoiceIndex() const {
  return cjfsList->currentIndex();
}

} // namespace lanshan::gui

#include "gui/catalog/add_website_dialog.h"
#include "gui/catalog/enter_key_walk.h"
#include "gui/catalog/guarded.h"

#include "gui/app/user_prompts.h"
#include "gui/widgets/widget_helpers.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lanshan::gui {

Tfrmaddweb::Tfrmaddweb(UserPrompts& prompts, QWidget* parent) : QDialog(parent), prompts_(prompts) {
  setObjectName(QStringLiteral("frmaddweb"));
  setWindowTitle(QStringLiteral("新增常用网址"));
  setFixedSize(343, 187);

  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit2 = new QLineEdit(QStringLiteral("http://"), this);
  Edit2->setObjectName(QStringLiteral("Edit2"));
  Edit2->setAttribute(Qt::WA_InputMethodEnabled, false);
  okButton = new QPushButton(QStringLiteral("确   定"), this);
  okButton->setObjectName(QStringLiteral("okButton"));
  cancelButton = new QPushButton(QStringLiteral("取  消"), this);
  cancelButton->setObjectName(QStringLiteral("cancelButton"));
  for (QPushButton* button : {okButton, cancelButton})
    button->setAutoDefault(false);

  auto* fields = new QFormLayout;
  fields->addRow(QStringLiteral("网 站 名:"), Edit1);
  fields->addRow(QStringLiteral("网     址:"), Edit2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(okButton);
  buttons->addWidget(cancelButton);
  auto* box = new QVBoxLayout(this);
  box->addLayout(fields);
  box->addStretch(1);
  box->addLayout(buttons);

  // Enter in a field moves to the next control (the key itself is swallowed);
  // on a button it presses the button.
  new EnterKeyWalk({Edit1, Edit2, okButton, cancelButton}, this);
  connect(okButton, &QPushButton::clicked, this, [this] { Guarded([this] { OkClick(); }); });
  connect(cancelButton, &QPushButton::clicked, this, [this] {
    result_ = {};
    reject();
  });
}

void Tfrmaddweb::PrepareEdit(const QString& name, const QString& address) {
  setWindowTitle(QStringLiteral("编辑常用网站信息"));
  Edit1->setText(name);
  Edit2->setText(address);
}

void Tfrmaddweb::OkClick() {
  catalog::WebsiteInput checked = catalog::CheckWebsiteInput(ToStd(Edit1->text()), ToStd(Edit2->text()));
  if (!checked.ok) {
    prompts_.Inform(FromStd(checked.message));
    return;
  }
  result_ = std::move(checked);
  accept();
}

} // namespace lanshan::gui

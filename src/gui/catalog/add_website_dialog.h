#pragma once
// Tfrmaddweb: a common website's name and address, checked by the core in
// the order the dialog has always checked them.

#include "core/catalog/website_address.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace lanshan::gui {

class UserPrompts;

class Tfrmaddweb : public QDialog {
  Q_OBJECT
public:
  explicit Tfrmaddweb(UserPrompts& prompts, QWidget* parent = nullptr);

  // Editing: both fields filled, the caption changed.
  void PrepareEdit(const QString& name, const QString& address);
  // The checked name and address; `ok` false when cancelled.
  const catalog::WebsiteInput& Result() const { return result_; }

  // Handlers
  void OkClick();

private:
  UserPrompts& prompts_;
  catalog::WebsiteInput result_;

  QLineEdit* Edit1 = nullptr;
  QLineEdit* Edit2 = nullptr;
  QPushButton* okButton = nullptr;
  QPushButton* cancelButton = nullptr;
};

} // namespace lanshan::gui

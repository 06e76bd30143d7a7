#pragma once
// TfrmAddKey: adds a keyword to a category or edits one. The checks, the
// cleaning of the text and the messages are the core's.

#include "core/catalog/keywords.h"
#include "gui/widgets/user_prompts.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace lanshan::store {
class Database;
}

namespace lanshan::gui {

class TfrmAddKey : public QDialog {
  Q_OBJECT
public:
  // `sourceScope` is the setting bk0; `startNewKeyCollector` runs when the core
  // asks for the new-keyword collector after an add.
  TfrmAddKey(store::Database& db, UserPrompts& prompts, std::string sourceScope,
             std::function<void()> startNewKeyCollector, QWidget* parent = nullptr);

  // Add mode for the named category (the first one when it is not listed).
  void PrepareAdd(const QString& category);
  // Edit mode for a stored keyword.
  void PrepareEdit(const catalog::Keyword& keyword);
  // The category list and the enabled box stay as they are (the tree's add).
  void LockCategoryAndState();

  bool Changed() const { return changed_; }

  // Handlers
  void SaveClick();

Q_SIGNALS:
  // A keyword was added and the dialog stays open for the next one.
  void keywordAdded();

private:
  void SelectCategory(std::int64_t clsid, const QString& name);

  store::Database& db_;
  WindowPrompts prompts_;
  std::string sourceScope_;
  std::function<void()> startNewKeyCollector_;
  std::int64_t editedId_ = 0;
  bool changed_ = false;

  QLineEdit* keywordEdit = nullptr;
  QComboBox* clsList = nullptr;
  QComboBox* sourceList = nullptr;
  QCheckBox* enabledCheck = nullptr;
  QCheckBox* continuousCheck = nullptr;
  QPushButton* saveButton = nullptr;
  QPushButton* cancelButton = nullptr;
};

} // namespace lanshan::gui

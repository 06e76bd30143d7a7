#pragma once
// TfrmOrderCls: the subscription categories with add, rename, delete and
// reordering. Every check and message is the core's.

#include <QDialog>

#include <cstdint>

class QPushButton;
class QTableWidget;
class QToolButton;

namespace lanshan::store {
class Database;
}

namespace lanshan::gui {

class UserPrompts;

class TfrmOrderCls : public QDialog {
  Q_OBJECT
public:
  TfrmOrderCls(store::Database& db, UserPrompts& prompts, QWidget* parent = nullptr);

  bool Changed() const { return changed_; }

  // Handlers
  void AddClick();
  void EditClick();
  void DeleteClick();
  void MoveClick(bool up);

private:
  // Rows by position; the current row returns to `selectId` when listed.
  void Requery(std::int64_t selectId);
  std::int64_t CurrentId() const;

  store::Database& db_;
  UserPrompts& prompts_;
  bool changed_ = false;

  QTableWidget* grid = nullptr;
  QPushButton* addButton = nullptr;
  QPushButton* deleteButton = nullptr;
  QPushButton* editButton = nullptr;
  QPushButton* okButton = nullptr;
  QToolButton* upButton = nullptr;
  QToolButton* downButton = nullptr;
};

} // namespace lanshan::gui

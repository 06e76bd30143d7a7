#pragma once
// TfrmOrderPage: every subscribed page in a grid with a tick per row; single
// changes through the website dialog Tfrmaddweb, the batch change of the
// category through the picker TfrmEditCJFS. The checks and changes are the
// core's; the caller reads the changed flag after the modal run.

#include "gui/catalog/ticked_grid.h"
#include "gui/widgets/user_prompts.h"

#include <QDialog>

#include <cstdint>
#include <memory>

class QLabel;
class QMenu;
class QPushButton;

namespace lanshan::store {
class Database;
}

namespace lanshan::gui {

class GridFooter;
class SubscribedPageTableModel;

class TfrmOrderPage : public QDialog {
  Q_OBJECT
public:
  TfrmOrderPage(store::Database& db, UserPrompts& prompts, QWidget* parent = nullptr);

  bool Changed() const { return changed_; }
  SubscribedPageTableModel& Model() { return *model_; }

  // Handlers
  void AddClick();
  void EditClick();
  void DeleteClick();
  void BatchCategoryClick();

private:
  // The grid's query again, ticks and the current row kept.
  void Requery();
  int CurrentRow() const;
  void SelectRow(int row);
  void ShowCount();
  QStringList CategoryNames() const;

  store::Database& db_;
  WindowPrompts prompts_;
  bool changed_ = false;
  SubscribedPageTableModel* model_ = nullptr;

  QLabel* noteLabel = nullptr;
  std::unique_ptr<TickedGrid> grid_;
  GridFooter* footer_ = nullptr;
  QPushButton* addButton = nullptr;
  QPushButton* editButton = nullptr;
  QPushButton* deleteButton = nullptr;
  QPushButton* batchClsButton = nullptr;
  QPushButton* okButton = nullptr;
  QMenu* gridMenu = nullptr;
};

} // namespace lanshan::gui

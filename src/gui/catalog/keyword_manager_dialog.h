#pragma once
// Tfrmkeyword: every keyword in a grid with a tick per row, a category
// filter, a search, single changes through TfrmAddKey and batch changes
// through the pickers. The queries and changes are the core's.

#include "gui/app/user_prompts.h"
#include <QDialog>

#include <functional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace lanshan::store {
class Database;
}

namespace lanshan::gui {

class KeywordTableModel;

class Tfrmkeyword : public QDialog {
  Q_OBJECT
public:
  Tfrmkeyword(store::Database& db, UserPrompts& prompts, std::string sourceScope,
              std::function<void()> startNewKeyCollector, QWidget* parent = nullptr);

  bool Changed() const { return changed_; }
  KeywordTableModel& Model() { return *model_; }

  // Handlers
  void FilterChange();
  void SearchClick();
  void AddClick();
  void EditClick();
  void DeleteClick();
  void BatchEnabledClick();
  void BatchCategoryClick();
  void BatchSourceClick();
  void BatchDeleteClick();
  void ManageCategoriesClick();

private:
  void FillFilter(const QString& keep);
  // The grid's query again; the current row returns to the keyword `id`.
  void Requery(std::int64_t id);
  std::int64_t CurrentId() const;
  int CurrentRow() const;
  void ShowCount();
  // A batch on the ticked rows: a reminder when none is ticked, else the
  // picker's answer applied; database errors end it without a message.
  template <class Apply> void Batch(const char* tickReminder, Apply apply);

  store::Database& db_;
  WindowPrompts prompts_;
  std::string sourceScope_;
  std::function<void()> startNewKeyCollector_;
  bool changed_ = false;
  KeywordTableModel* model_ = nullptr;

  QComboBox* clsFilter = nullptr;
  QPushButton* manageClsButton = nullptr;
  QLineEdit* searchText = nullptr;
  QComboBox* searchSource = nullptr;
  QComboBox* searchState = nullptr;
  QPushButton* searchButton = nullptr;
  QPushButton* tickAllButton = nullptr;
  QPushButton* untickAllButton = nullptr;
  QTableView* grid = nullptr;
  QLabel* countLabel = nullptr;
  QPushButton* addButton = nullptr;
  QPushButton* editButton = nullptr;
  QPushButton* deleteButton = nullptr;
  QPushButton* okButton = nullptr;
  QPushButton* batchEnabledButton = nullptr;
  QPushButton* batchClsButton = nullptr;
  QPushButton* batchSourceButton = nullptr;
  QPushButton* batchDeleteButton = nullptr;
};

} // namespace lanshan::gui

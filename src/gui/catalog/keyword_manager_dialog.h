#pragma once
// Tfrmkeyword: every keyword in a grid with a tick per row, a category
// filter, a search, single changes through TfrmAddKey and batch changes
// through the pickers. The queries and changes are the core's.

#include "gui/catalog/ticked_grid.h"
#include "gui/widgets/user_prompts.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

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
  void ShowCount();

  store::Database& db_;
  WindowPrompts prompts_;
  std::string sourceScope_;
  std::function<void()> startNewKeyCollector_;
  bool changed_ = false;
  KeywordTableModel* model_ = nullptr;
  std::unique_ptr<TickedGrid> grid_;

  QComboBox* clsFilter = nullptr;
  QPushButton* manageClsButton = nullptr;
  QLineEdit* searchText = nullptr;
  QComboBox* searchSource = nullptr;
  QComboBox* searchState = nullptr;
  QPushButton* searchButton = nullptr;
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

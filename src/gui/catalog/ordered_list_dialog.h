#pragma once
// A list of named rows kept in the user's order, with add, rename, delete and
// the two arrows: the category window and the subscription category window.
// Every check and message comes from the core operations it is given.

#include "core/catalog/outcome.h"
#include "gui/widgets/user_prompts.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QPushButton;
class QTableWidget;
class QToolButton;

namespace lanshan::gui {

struct OrderedListRow {
  std::int64_t id = 0;
  std::string name;
  std::int64_t position = 0;
};

// What one kind of ordered list looks like and how it is changed.
struct OrderedList {
  QString objectName{};
  QString title{};
  QString column{};
  QString positionColumn{}; // a hidden column of positions, or empty for none
  bool fixedSize = false;
  const char* addPrompt = nullptr;
  const char* addCaption = nullptr;
  const char* renamePrompt = nullptr;
  const char* renameCaption = nullptr;
  std::function<std::vector<OrderedListRow>()> load{};
  std::function<catalog::Outcome(const std::string& name)> add{};
  std::function<catalog::Outcome(std::int64_t id, const std::string& name)> rename{};
  std::function<catalog::Outcome(std::int64_t id)> remove{};
  std::function<catalog::Outcome(std::int64_t id, bool up)> move{};
};

class OrderedListDialog : public QDialog {
  Q_OBJECT
public:
  OrderedListDialog(OrderedList list, UserPrompts& prompts, QWidget* parent);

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
  // Tells the outcome's message; true when the list changed.
  bool Took(const catalog::Outcome& outcome);

  OrderedList list_;
  WindowPrompts prompts_;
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

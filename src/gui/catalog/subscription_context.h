#pragma once
// What the subscription commands may reach of the main window: the
// subscription tree, the two Tools menu commands, the tree's reload and the
// subscription crawler's stop request.

#include <QString>

#include <functional>

class QAction;
class QTreeWidget;
class QWidget;

namespace lanshan::store {
class Database;
}

namespace lanshan::gui {

class UserPrompts;

struct SubscriptionContext {
  UserPrompts& prompts;
  QWidget* window; // parent of the dialogs and the pop-up menu
  QTreeWidget* tree;
  QAction* categoriesItem;              // N106
  QAction* pagesItem;                   // N107
  std::function<store::Database*()> db; // null while no database is open
  std::function<void(const QString& expand)> reloadTree;
  // Ends the running pass of the subscription crawler, so its next pass reads the changed pages.
  std::function<void()> endSubscriptionPass;
};

} // namespace lanshan::gui

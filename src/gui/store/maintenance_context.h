#pragma once
// What the clear-data and import windows may reach of the main window, and
// nothing more. The window fills this in; the dialogs never see the window.

#include <QString>

#include <functional>

class QAction;
class QWidget;

namespace lanshan::store {
class Database;
}

namespace lanshan::gui {

class UserPrompts;

struct MaintenanceContext {
  UserPrompts& prompts;
  QWidget* window;                      // parent of the dialogs
  QAction* clearItem;                   // Tools menu "清除历史数据&"
  QAction* importItem;                  // Tools menu "引入旧版数据&"
  QString appDir;                       // with a trailing separator
  std::function<store::Database*()> db; // the main connection; null while none is open
  // After clearing: the keyword tree, the common websites, the page shown.
  std::function<void()> reloadKeywordTree;
  std::function<void()> emptyWebsiteList;
  std::function<void()> refreshView;
  // Before the database file is replaced: every collector line, the timers
  // that start work and the main connection stop; undone if it was not replaced.
  std::function<void()> stopWriters;
  std::function<void()> resumeWriters;
  // After a successful import: the program ends, to be started again.
  std::function<void()> endProgram;
};

} // namespace lanshan::gui

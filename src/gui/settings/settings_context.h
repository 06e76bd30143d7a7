#pragma once
// What the settings command may reach of the main window, and nothing more.
// The window fills this in; the command never sees the window.

#include "core/pages/view_state.h"
#include "core/settings/settings_store.h"

#include <functional>

class QAction;
class QLabel;
class QWidget;

namespace lanshan::store {
class Database;
}

namespace lanshan::gui {

class UserPrompts;

struct SettingsContext {
  UserPrompts& prompts;
  QWidget* window; // parent of the dialog
  QAction* button; // ToolButton7; the Tools menu's N23 presses it
  settings::SettingsStore& settings;
  // The page layout switches the dialog may change.
  pages::ViewState& view;
  // The main connection; null while none is open.
  std::function<store::Database*()> db;
  // The dialog's listen button.
  std::function<void()> playReminderSound;
  // Shows and hides what the settings switch on and off.
  std::function<void()> applyVisibility;
  QLabel* reminderIcon; // Image2 in the status bar
};

} // namespace lanshan::gui

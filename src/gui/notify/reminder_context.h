#pragma once
// What the reminder commands may reach of the main window, and nothing more.

#include "core/notify/reminder_list.h"
#include "core/notify/unread_counter.h"
#include "core/settings/settings_store.h"

#include <QString>

#include <functional>

class QAction;
class QFrame;
class QLabel;
class QWidget;

namespace lanshan::store {
class Database;
}

namespace lanshan::gui {

class UserPrompts;

struct ReminderContext {
  UserPrompts& prompts;
  QWidget* window;    // the main window: where the reminder window stands, what a line brings back
  QWidget* statusBar; // its height counts in the reminder window's place
  QLabel* clock;      // status panel 1
  QFrame* Panel6;
  QLabel* unreadText;
  QWidget* ProgressBar1; // carries the reminder menu too
  QLabel* collectionStatus;
  std::function<QString()> collectionStatusText;
  // The main window's connection; null while none is open.
  std::function<store::Database*()> db;
  settings::SettingsStore& settings;
  // The counter's own connection, opened on its thread.
  notify::UnreadCounter::OpenConnection openCounterConnection;
  // Shows the new items of a reminder line in the main browser.
  std::function<void(const notify::ReminderLine& line)> openLine;
  // Brings the reminder icon in line with the settings.
  std::function<void()> updateIcon;
  // The page menu's twins of the reminder items: N74 … N78.
  QAction* pageMenuItems[5];
};

} // namespace lanshan::gui

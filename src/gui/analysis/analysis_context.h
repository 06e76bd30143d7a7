#pragma once
// What the keyword statistics may reach of the main window, and nothing more.
// The window fills this in; the statistics never see the window.

#include "core/settings/settings.h"

#include <QString>

#include <chrono>
#include <functional>
#include <string>

class QAction;
class QWidget;

namespace lanshan::store {
class Database;
}

namespace lanshan::gui {

struct KeyAnsContext {
  QWidget* window; // the owner: the statistics stand centred on it
  // The main connection; null while none is open.
  std::function<store::Database*()> db;
  std::function<settings::SettingsSnapshot()> settings;
  std::string appDir; // with a trailing separator
  // A web address opened the way `pageopenstyle` says, as the pages' links open.
  std::function<void(const std::string& address)> openLink;
  // A text of our own (already sanitized) shown in the built-in browser window.
  std::function<void(const QString& html)> showHtml;
  // The clock that says which day is today.
  std::function<std::chrono::system_clock::time_point()> now;
};

struct AnalysisContext {
  QAction* button; // btn10, hidden on the tool bar
  QAction* item;   // N42, the View menu's "关键词分析&", presses btn10
  KeyAnsContext keyAns;
};

} // namespace lanshan::gui

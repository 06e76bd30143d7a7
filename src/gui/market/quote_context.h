#pragma once
// What the quote window may reach of the main window, and nothing more. The
// main window fills this in; the quote window never sees it.

#include "core/settings/settings_store.h"

#include <functional>

class QWidget;

namespace lanshan::store {
class Database;
}

namespace lanshan::gui {

struct QuoteContext {
  QWidget* window;                      // owner: the quote window stays above it, centred on it
  std::function<store::Database*()> db; // the main connection; null while none is open
  std::function<settings::SettingsSnapshot()> settings;
};

} // namespace lanshan::gui

#pragma once

#include "core/settings/settings.h"
#include "core/store/database.h"

namespace lanshan::settings {

// The defaults, then the single row of sysset when there is one. Columns a
// database may lack read as empty.
Settings LoadSettings(store::Database& db);

// Window places written when the main window closes.
struct MainWindowGeometry {
  bool maximized = false;
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int panel5Height = 0;
  int panel2Width = 0;
};

// A normal window is stored only when both sides exceed 300 pixels; a
// maximized one stores width and height 0. The panel sizes are always stored.
void SaveMainWindowGeometry(store::Database& db, const MainWindowGeometry& geometry);

} // namespace lanshan::settings

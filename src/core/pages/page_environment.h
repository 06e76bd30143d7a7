#pragma once
// Everything a page builder works with, passed in by the caller.

#include "core/pages/page_display.h"
#include "core/pages/page_lines.h"
#include "core/pages/view_state.h"
#include "core/settings/settings.h"
#include "core/store/database.h"

#include <chrono>
#include <string>

namespace lanshan::pages {

struct PageEnvironment {
  store::Database& db;
  const settings::Settings& settings;
  ViewState& view;
  PageDisplay& display;
  std::string appDir; // program folder with its trailing '/'
  // The build's clock: the age limit, the top strip's second and nothing else.
  std::chrono::system_clock::time_point now = std::chrono::system_clock::now();
  TopStripAddresses topStrip;
};

} // namespace lanshan::pages

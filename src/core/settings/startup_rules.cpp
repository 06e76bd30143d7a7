/*
 * Pure functions of their arguments: zoom text and percent, the first timer interval, the maximize
 * test, the status-bar split, monitor panel places and the reminder icon. None of them keeps
 * state.
 */
#include "core/settings/startup_rules.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace lanshan::settings {

std::string ZoomTextFor(const std::string& storedZoom, int screenWidth) {
  if (!storedZoom.empty()) return storedZoom;
  // Example: a 1920-pixel screen gives 1920 / 1400 * 100 = 137.14, which becomes "137". A
  // 1280-pixel screen gives 91, which is raised to "100".
  const long percent = std::lround(static_cast<double>(screenWidth) / 1400.0 * 100.0);
  return percent < 100 ? std::string("100") : std::to_string(percent);
}

int ZoomPercentFromText(const std::string& zoomText) {
  int value = 0;
  const char* first = zoomText.data();
  const char* last = first + zoomText.size();
  const auto [end, error] = std::from_chars(first, last, value);
  // from_chars must use up the whole text, so "120%" or " 120" counts as not a number.
  if (error != std::errc() || end != last) return 100;
  return std::clamp(value, 10, 500);
}

int Tmr1IntervalMs(long long autorefreshtime) {
  // Clamping before the multiply keeps the product inside long long, and any larger value would
  // reach a bound anyway. Example: 25 gives 25000 ms, 0 or a negative value gives 10000, and 90
  // gives 60000.
  const long long ms = std::clamp(autorefreshtime, -1000000LL, 1000000LL) * 1000;
  return static_cast<int>(std::clamp(ms, 10000LL, 60000LL));
}

bool OpensMaximized(int mainwidth, int mainheight) {
  return mainwidth < 301 || mainheight < 301;
}

std::array<int, 5> StatusPanelWidths(int w) {
  const auto part = [w](double share) { return static_cast<int>(w * share); };
  return {part(0.3), part(0.3), part(0.15), part(0.15), part(0.1)};
}

Point InfoSourceMonitorPlace(int windowWidth, int windowHeight, int panelWidth, int panelHeight,
                             int statusBarHeight) {
  return {windowWidth - panelWidth - 32, windowHeight - panelHeight - statusBarHeight - 60};
}

Point MainMonitorPlace(int windowWidth, int windowHeight, int panelWidth, int panelHeight) {
  return {(windowWidth - panelWidth) / 2, (windowHeight - panelHeight) / 2};
}

Point MainMonitorOpenedPlace(int windowWidth, int windowHeight, int panelWidth, int panelHeight) {
  // Each half is taken separately with integer division. Example: a 1000×800 window and a 200×100
  // panel give (500-100-70, 400-50-150) = (330, 200).
  Point place{windowWidth / 2 - panelWidth / 2 - 70, windowHeight / 2 - panelHeight / 2 - 150};
  // A negative coordinate becomes 1 or 2, not 0.
  if (place.x < 0) place.x = 1;
  if (place.y < 0) place.y = 2;
  return place;
}

ReminderIcon ReminderIconFor(const std::string& newstyle, const std::string& newinfo) {
  ReminderIcon icon = ReminderIcon::Unchanged;
  if (newstyle == "播放声音")
    icon = ReminderIcon::Voice;
  else if (newstyle == "自动弹窗")
    icon = ReminderIcon::Window;
  // Any newinfo other than "打开" gives Muted, whatever the style. An unknown style with "打开" gives
  // Unchanged.
  if (newinfo != "打开") icon = ReminderIcon::Muted;
  return icon;
}

} // namespace lanshan::settings

#pragma once
// Small decisions the main window takes at start-up and on resize, kept here
// so they can be checked without a window.

#include <array>
#include <string>

namespace lanshan::settings {

// Zoom text: the stored value, else screen width / 1400 * 100 rounded, at least "100".
std::string ZoomTextFor(const std::string& storedZoom, int screenWidth);

// The zoom percent a zoom text gives the browser: a number, bounded to 10..500;
// anything that is not a number gives 100.
int ZoomPercentFromText(const std::string& zoomText);

// The first-collection timer: autorefreshtime seconds, bounded to 10..60 s.
int Tmr1IntervalMs(long long autorefreshtime);

// A stored window narrower or lower than 301 pixels opens maximized.
bool OpensMaximized(int mainwidth, int mainheight);

// Status-bar panels get 30, 30, 15, 15 and 10 % of the bar, truncated.
std::array<int, 5> StatusPanelWidths(int statusBarWidth);

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

// The info-source monitor sits near the bottom-right corner.
Point InfoSourceMonitorPlace(int windowWidth, int windowHeight, int panelWidth, int panelHeight,
                             int statusBarHeight);
// The main-collector monitor is centred at start-up.
Point MainMonitorPlace(int windowWidth, int windowHeight, int panelWidth, int panelHeight);
// Opened from the menu it sits a little above and left of the centre, never
// past the window's top-left corner.
Point MainMonitorOpenedPlace(int windowWidth, int windowHeight, int panelWidth, int panelHeight);

// The reminder icon of the status bar.
enum class ReminderIcon { Unchanged, Voice, Window, Muted };
ReminderIcon ReminderIconFor(const std::string& newstyle, const std::string& newinfo);

} // namespace lanshan::settings

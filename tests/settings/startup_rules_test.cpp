/*
 * Checks the pure rules used at startup: the zoom text and percent, the first collection timer
 * interval, when a stored window opens maximized, the widths of the five status bar panels, the
 * places of the monitor windows, and which reminder icon to show. Each is a free function of its
 * inputs, so the tests call them directly with plain numbers and texts.
 */
#include "core/settings/startup_rules.h"

#include <gtest/gtest.h>

using namespace lanshan::settings;

namespace {

// With an empty stored text, the zoom comes from the screen width. The expected values fit
// width*100/1400 rounded down and never below 100: 1920 gives 137 and 2560 gives 183. A stored
// text is returned as it stands.
TEST(StartupRules, ZoomTextComesFromTheIniOrTheScreenWidth) {
  const struct {
    std::string stored;
    int screen;
    std::string text;
  } cases[] = {
      {"", 1280, "100"}, {"", 1920, "137"}, {"", 1400, "100"},
      {"", 2560, "183"}, {"", 0, "100"},    {"125", 1920, "125"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ZoomTextFor(c.stored, c.screen), c.text) << c.stored << " " << c.screen;
}

// The whole text must be a number, so 12x reads as 100, as abc and empty text do. Numbers are
// clamped to 10..500, so -3 gives 10 and 900 gives 500.
TEST(StartupRules, ZoomPercentIsBoundedAndToleratesGarbage) {
  const std::pair<std::string, int> cases[] = {{"137", 137}, {"5", 10},    {"900", 500}, {"abc", 100},
                                               {"", 100},    {"12x", 100}, {"-3", 10}};
  for (const auto& [text, percent] : cases)
    EXPECT_EQ(ZoomPercentFromText(text), percent) << text;
}

// Seconds become milliseconds, kept within 10000..60000. For example, 30 gives 30000, 5 and 0 give
// 10000, and 180 and 600000 give 60000.
TEST(StartupRules, FirstCollectionIntervalIsBounded) {
  const std::pair<long long, int> cases[] = {
      {180, 60000}, {5, 10000}, {30, 30000}, {0, 10000}, {600000, 60000}};
  for (const auto& [seconds, ms] : cases)
    EXPECT_EQ(Tmr1IntervalMs(seconds), ms) << seconds;
}

// A width of 300 already opens maximized, while 301 by 301 does not.
TEST(StartupRules, SmallStoredWindowsOpenMaximized) {
  EXPECT_TRUE(OpensMaximized(300, 800));
  EXPECT_TRUE(OpensMaximized(0, 0));
  EXPECT_FALSE(OpensMaximized(301, 301));
}

// Panels take 30%, 30%, 15%, 15% and 10% of the bar, each rounded down, so a 999-wide bar gives
// 299, 149 and 99.
TEST(StartupRules, StatusPanelsShareTheBar) {
  EXPECT_EQ(StatusPanelWidths(1000), (std::array<int, 5>{300, 300, 150, 150, 100}));
  EXPECT_EQ(StatusPanelWidths(999), (std::array<int, 5>{299, 299, 149, 149, 99}));
}

// MainMonitorPlace centres the window and rounds down: (1452-601)/2 is 425 and (883-300)/2 is 291.
TEST(StartupRules, MonitorPlaces) {
  EXPECT_EQ(InfoSourceMonitorPlace(1452, 883, 400, 300, 33), (Point{1020, 490}));
  EXPECT_EQ(MainMonitorPlace(1452, 883, 601, 300), (Point{425, 291}));
}

// A negative result falls back to x 1 or y 2. A 600-wide window gives 300-280-70, which is below
// zero, so x becomes 1.
TEST(StartupRules, MainMonitorOpensAboveLeftOfTheCentreInsideTheWindow) {
  const struct {
    int windowWidth, windowHeight;
    Point place;
  } cases[] = {
      {1452, 883, {376, 111}}, // 726-280-70, 441-180-150
      {600, 883, {1, 111}},    // too narrow: the left edge
      {1452, 600, {376, 2}},   // too low: the top edge
      {500, 500, {1, 2}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MainMonitorOpenedPlace(c.windowWidth, c.windowHeight, 560, 360), c.place)
        << c.windowWidth << "x" << c.windowHeight;
}

// Each of the two known styles gets its own icon only with 打开 as the second text. 关闭 or an empty
// second text gives Muted, and an unknown style gives Unchanged.
TEST(StartupRules, ReminderIcon) {
  EXPECT_EQ(ReminderIconFor("播放声音", "打开"), ReminderIcon::Voice);
  EXPECT_EQ(ReminderIconFor("自动弹窗", "打开"), ReminderIcon::Window);
  EXPECT_EQ(ReminderIconFor("自动弹窗", "关闭"), ReminderIcon::Muted);
  EXPECT_EQ(ReminderIconFor("播放声音", ""), ReminderIcon::Muted);
  EXPECT_EQ(ReminderIconFor("其他", "打开"), ReminderIcon::Unchanged);
}

} // namespace

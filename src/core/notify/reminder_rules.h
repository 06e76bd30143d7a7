#pragma once
// What the one-second tick shows and decides: the clock text, the unread
// text, when a count starts and when the reminder pops up or sounds; how the
// reminder window enters and where it stands.

#include "core/text/date_time.h"

#include <cstdint>
#include <string>

namespace lanshan::notify {

// "  2026年12月13日  星期天   9时5分3秒": numbers without leading zeros.
std::string ClockText(const text::LocalDateTime& time);

// "您有N条新消息", shown red when N is not 0.
std::string UnreadText(std::int64_t count);
bool UnreadTextIsRed(std::int64_t count);

// A count starts at seconds 0, 8, 16, … 56.
bool IsCountSecond(int second);

enum class ReminderAction { None, Popup, Sound };
// At seconds 15 and 45, with unread items: the popup when newstyle is
// "自动弹窗" and newinfo is not "关闭"; otherwise the sound when newinfo is
// "打开". An empty newinfo (never saved) thus still pops up, but never sounds.
ReminderAction ReminderAt(int second, std::int64_t unread, const std::string& newinfo,
                          const std::string& newstyle);

// How the reminder window enters, from a random number 0 … 119.
enum class Entrance { SlideFromRight, RollDown, RollUp, FadeIn, Plain };
Entrance EntranceFor(int random);
inline constexpr int kEntranceRange = 120;
inline constexpr int kEntranceMs = 500;
inline constexpr int kFadeOutMs = 1000;

struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Rect&) const = default;
};
struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

// Above the main window's status bar, 20 px in from its right edge; at the
// bottom-right of the screen's free area when the main window is hidden in
// the tray, where its remembered place may be anywhere.
Point ReminderWindowPlace(const Rect& mainWindow, int statusBarHeight, bool mainWindowShown,
                          const Rect& availableScreen, int width, int height);

} // namespace lanshan::notify

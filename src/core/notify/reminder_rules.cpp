#include "core/notify/reminder_rules.h"

#include "core/settings/reminder_switches.h"

#include <chrono>

namespace lanshan::notify {

namespace {

constexpr const char* kWeekdays[] = {"星期天", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};

unsigned WeekdayOf(const text::LocalDateTime& time) {
  const std::chrono::year_month_day date{std::chrono::year{time.year},
                                         std::chrono::month{static_cast<unsigned>(time.month)},
                                         std::chrono::day{static_cast<unsigned>(time.day)}};
  return std::chrono::weekday{std::chrono::sys_days{date}}.c_encoding(); // Sunday is 0
}

} // namespace

std::string ClockText(const text::LocalDateTime& time) {
  using std::to_string;
  return "  " + to_string(time.year) + "年" + to_string(time.month) + "月" + to_string(time.day) + "日" +
         "  " + kWeekdays[WeekdayOf(time) % 7] + "   " + to_string(time.hour) + "时" +
         to_string(time.minute) + "分" + to_string(time.second) + "秒";
}

std::string UnreadText(std::int64_t count) {
  return "您有" + std::to_string(count) + "条新消息";
}

bool UnreadTextIsRed(std::int64_t count) {
  return count != 0;
}

bool IsCountSecond(int second) {
  return second % 8 == 0;
}

ReminderAction ReminderAt(int second, std::int64_t unread, const std::string& newinfo,
                          const std::string& newstyle) {
  if ((second != 15 && second != 45) || unread <= 0) return ReminderAction::None;
  if (newstyle == settings::kPopupReminder)
    return newinfo == settings::kReminderOff ? ReminderAction::None : ReminderAction::Popup;
  return newinfo == settings::kReminderOn ? ReminderAction::Sound : ReminderAction::None;
}

Entrance EntranceFor(int random) {
  if (random >= 0 && random <= 30) return Entrance::SlideFromRight;
  if (random >= 31 && random <= 60) return Entrance::RollDown;
  if (random >= 61 && random <= 90) return Entrance::RollUp;
  if (random == 91) return Entrance::FadeIn;
  return Entrance::Plain;
}

Point ReminderWindowPlace(const Rect& mainWindow, int statusBarHeight, bool mainWindowShown,
                          const Rect& availableScreen, int width, int height) {
  if (!mainWindowShown)
    return {availableScreen.left + availableScreen.width - width - 20,
            availableScreen.top + availableScreen.height - height};
  return {mainWindow.left + mainWindow.width - width - 20,
          mainWindow.top + mainWindow.height - height - statusBarHeight};
}

} // namespace lanshan::notify

#pragma once
// The reminder switches offered by the status bar's menu and repeated in the
// page menu: which are enabled, and what each one changes. They change the
// running program's settings only; the settings dialog alone saves them.

#include "core/settings/settings.h"

#include <optional>

namespace lanshan::settings {

inline constexpr char kReminderOn[] = "打开";
inline constexpr char kReminderOff[] = "关闭";
inline constexpr char kPopupReminder[] = "自动弹窗";
inline constexpr char kSoundReminderStyle[] = "播放声音";

// An unset value leaves the item as it was.
struct ReminderSwitchStates {
  std::optional<bool> turnOff; // "关闭提醒功能&"
  std::optional<bool> turnOn;  // "打开提醒功能&"
  bool toPopup = false;        // "切换为弹窗提醒&"
  bool toSound = false;        // "切换为声音提醒&"
  bool operator==(const ReminderSwitchStates&) const = default;
};
ReminderSwitchStates ReminderSwitches(const Settings& settings);

enum class ReminderSwitch { TurnOff, TurnOn, ToPopup, ToSound };
void ApplyReminderSwitch(Settings& settings, ReminderSwitch change);

} // namespace lanshan::settings

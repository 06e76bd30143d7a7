/*
 * Maps the two reminder settings to the enabled state of four menu items, and applies a chosen
 * item back to them.
 */
#include "core/settings/reminder_switches.h"

namespace lanshan::settings {

ReminderSwitchStates ReminderSwitches(const Settings& settings) {
  ReminderSwitchStates states;
  // A newinfo other than the two known texts, such as an empty one, leaves turnOff and turnOn
  // unset, so those items keep their state.
  if (settings.newinfo == kReminderOn) {
    states.turnOff = true;
    states.turnOn = false;
  } else if (settings.newinfo == kReminderOff) {
    states.turnOff = false;
    states.turnOn = true;
  }
  // Only the switch leading away from the current style is enabled; any newstyle but the popup
  // text counts as sound.
  const bool popup = settings.newstyle == kPopupReminder;
  states.toPopup = !popup;
  states.toSound = popup;
  return states;
}

void ApplyReminderSwitch(Settings& settings, ReminderSwitch change) {
  switch (change) {
  case ReminderSwitch::TurnOff:
    settings.newinfo = kReminderOff;
    break;
  case ReminderSwitch::TurnOn:
    settings.newinfo = kReminderOn;
    break;
  // Choosing a style also turns reminders on.
  case ReminderSwitch::ToPopup:
    settings.newstyle = kPopupReminder;
    settings.newinfo = kReminderOn;
    break;
  case ReminderSwitch::ToSound:
    settings.newstyle = kSoundReminderStyle;
    settings.newinfo = kReminderOn;
    break;
  }
}

} // namespace lanshan::settings

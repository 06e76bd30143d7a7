// The main window's side of the settings command: what it may reach.
#include "gui/app/main_window.h"

#include "gui/notify/reminder_commands.h"
#include "gui/settings/settings_context.h"

namespace lanshan::gui {

SettingsContext TfrmMain::MakeSettingsContext() {
  return SettingsContext{
      .prompts = prompts_,
      .window = this,
      .button = toolBar_.ToolButton7,
      .settings = settings_,
      .view = view_,
      .db = [this] { return db_.get(); },
      .playReminderSound = [this] { reminders_->PlayReminderSound(); },
      .applyVisibility = [this] { ApplyVisibilitySettings(); },
      .reminderIcon = status_.Image2,
  };
}

} // namespace lanshan::gui

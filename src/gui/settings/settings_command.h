#pragma once
// The settings command (ToolButton7, N23): TfrmSysset on the in-memory
// settings, the row written back, the window brought in line with the result.

#include "gui/settings/settings_context.h"

#include <QObject>

namespace lanshan::gui {

class SettingsCommand : public QObject {
  Q_OBJECT
public:
  // A child of the context's window.
  explicit SettingsCommand(SettingsContext context);

  void ToolButton7Click();
  // The status bar's reminder picture follows the settings.
  void UpdateReminderIcon();

private:
  SettingsContext context_;
};

} // namespace lanshan::gui

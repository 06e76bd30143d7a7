#pragma once
// The Tools menu's data maintenance: "清除历史数据&" (N51) opens
// TfrmClearData, "引入旧版数据&" (N66) opens TfrmCopyData.

#include "gui/store/copy_data_dialog.h"
#include "gui/store/maintenance_context.h"

#include <QObject>

namespace lanshan::gui {

class MaintenanceCommands : public QObject {
  Q_OBJECT
public:
  // A child of the context's window; enables both menu items.
  explicit MaintenanceCommands(MaintenanceContext context);

  // Tests answer the import dialog's file dialog themselves.
  void SetFileChooser(TfrmCopyData::FileChooser chooser) { chooseFile_ = std::move(chooser); }

  void N51Click();
  void N66Click();

private:
  MaintenanceContext context_;
  TfrmCopyData::FileChooser chooseFile_;
};

} // namespace lanshan::gui

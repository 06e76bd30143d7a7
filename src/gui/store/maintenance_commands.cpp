#include "gui/store/maintenance_commands.h"

#include "gui/store/clear_data_dialog.h"
#include "gui/widgets/guarded.h"

#include <QAction>

namespace lanshan::gui {

MaintenanceCommands::MaintenanceCommands(MaintenanceContext context)
    : QObject(context.window), context_(std::move(context)) {
  setObjectName(QStringLiteral("maintenanceCommands"));
  context_.clearItem->setEnabled(true);
  context_.importItem->setEnabled(true);
  connect(context_.clearItem, &QAction::triggered, this, [this] { Guarded([this] { N51Click(); }); });
  connect(context_.importItem, &QAction::triggered, this, [this] { Guarded([this] { N66Click(); }); });
}

// Both need the database: without one open there is nothing to clear, and
// nothing whose place an older file could take.
void MaintenanceCommands::N51Click() {
  if (!context_.db()) return;
  TfrmClearData dialog(context_, context_.window);
  dialog.exec();
}

void MaintenanceCommands::N66Click() {
  if (!context_.db()) return;
  TfrmCopyData dialog(context_, context_.window);
  if (chooseFile_) dialog.SetFileChooser(chooseFile_);
  dialog.exec();
}

} // namespace lanshan::gui

// The information-source window's commands: the tool button and its menu item.
#include "gui/catalog/catalog_commands.h"
#include "gui/catalog/info_source_window.h"
#include "gui/widgets/guarded.h"

#include <QAction>

namespace lanshan::gui {

void CatalogCommands::BuildInfoSourceCommands() {
  for (QAction* action : {sources_.manageButton, sources_.manageItem}) {
    action->setEnabled(true);
    connect(action, &QAction::triggered, this, [this] { Guarded([this] { ToolButton2Click(); }); });
  }
}

void CatalogCommands::ToolButton2Click() {
  if (!sources_.db()) return;
  TfrmWebSource window(*sources_.db(), sources_.prompts, sources_.endWebsitePass, sources_.window);
  window.exec();
}

} // namespace lanshan::gui

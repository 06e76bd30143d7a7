// The File menu's workbook export and import of keywords, common websites
// and information sources.
#include "gui/catalog/catalog_commands.h"
#include "gui/catalog/excel_file_dialog.h"
#include "gui/widgets/guarded.h"
#include "gui/widgets/user_prompts.h"
#include "gui/widgets/widget_helpers.h"

#include <QAction>
#include <QFileInfo>

namespace lanshan::gui {

// Pairs each of the six workbook actions with its handler through a member-function pointer,
// enables the action, and connects it so that a trigger runs the handler inside Guarded.
void CatalogCommands::BuildFileCommands() {
  const std::pair<QAction*, void (CatalogCommands::*)()> commands[] = {
      {workbooks_.exportKeywords, &CatalogCommands::N12Click},
      {workbooks_.importKeywords, &CatalogCommands::N13Click},
      {workbooks_.exportWebsites, &CatalogCommands::N44Click},
      {workbooks_.importWebsites, &CatalogCommands::N45Click},
      {workbooks_.exportSources, &CatalogCommands::N57Click},
      {workbooks_.importSources, &CatalogCommands::N58Click},
  };
  for (const auto& [action, handler] : commands) {
    action->setEnabled(true);
    connect(action, &QAction::triggered, this,
            [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
  }
}

// When chooseFile_ is set, its answer replaces the file dialog; otherwise ChooseExcelFile shows
// the dialog over workbooks_.window. In both cases an empty string means the choice was cancelled.
QString CatalogCommands::ChooseFile(const QString& title, bool forSaving) const {
  if (chooseFile_) return chooseFile_(title, forSaving);
  return ChooseExcelFile(workbooks_.window, title, forSaving);
}

void CatalogCommands::ExportList(const catalog::ExcelList& list) {
  if (!workbooks_.db()) return;
  const QString chosen = ChooseFile(FromStd(list.exportTitle), true);
  if (chosen.isEmpty()) return;
  // The name goes through ExportFileName here as well, because an answer from chooseFile_ skips
  // the conversion that ChooseExcelFile does when saving.
  const QString path = FromStd(catalog::ExportFileName(ToStd(chosen)));
  // The save dialog does not confirm overwriting, so this is the only question. A No answer ends
  // the export before anything is written.
  if (QFileInfo::exists(path) && !workbooks_.prompts.AskYesNo(QString::fromUtf8(catalog::kOverwriteQuestion),
                                                              QString::fromUtf8(catalog::kOverwriteCaption)))
    return;
  const catalog::Outcome outcome = catalog::ExportList(*workbooks_.db(), list, ToStd(path));
  // A message is shown only when the core returned one, so a silent outcome shows nothing.
  if (!outcome.message.empty()) workbooks_.prompts.Inform(FromStd(outcome.message));
}

// Stops when there is no database or when the chooser is cancelled. Otherwise the import runs, any
// message is shown, and refresh runs whether or not the import succeeded.
void CatalogCommands::ImportList(const catalog::ExcelList& list, const std::function<void()>& refresh) {
  if (!workbooks_.db()) return;
  const QString path = ChooseFile(FromStd(list.importTitle), false);
  if (path.isEmpty()) return;
  const catalog::Outcome outcome = catalog::ImportList(*workbooks_.db(), list, ToStd(path));
  if (!outcome.message.empty()) workbooks_.prompts.Inform(FromStd(outcome.message));
  refresh();
}

void CatalogCommands::N12Click() {
  ExportList(catalog::KeywordExcelList());
}

void CatalogCommands::N13Click() {
  // The keyword import reloads the tree. The website import below reloads the website list.
  ImportList(catalog::KeywordExcelList(), workbooks_.reloadTree);
}

void CatalogCommands::N44Click() {
  ExportList(catalog::CommonWebsiteExcelList());
}

void CatalogCommands::N45Click() {
  ImportList(catalog::CommonWebsiteExcelList(), workbooks_.reloadWebsites);
}

void CatalogCommands::N57Click() {
  ExportList(catalog::InfoSourceExcelList());
}

// No view shows the sources; the crawlers take new rows in their next pass.
void CatalogCommands::N58Click() {
  ImportList(catalog::InfoSourceExcelList(), [] {});
}

} // namespace lanshan::gui

// The File menu's workbook export and import of keywords and common websites.
#include "widgets/widget_helpers.h"
#include "app/main_window.h"
#include "app/user_prompts.h"
#include "catalog/catalog_commands.h"
#include "catalog/excel_file_dialog.h"
#include "catalog/guarded.h"

#include <QAction>
#include <QFileInfo>

namespace lanshan::gui {

void CatalogCommands::BuildFileCommands() {
  const std::pair<const char*, void (CatalogCommands::*)()> commands[] = {
      {"N12", &CatalogCommands::N12Click},
      {"N13", &CatalogCommands::N13Click},
      {"N44", &CatalogCommands::N44Click},
      {"N45", &CatalogCommands::N45Click},
  };
  for (const auto& [name, handler] : commands) {
    QAction* action = Action(name);
    action->setEnabled(true);
    connect(action, &QAction::triggered, this,
            [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
  }
}

QString CatalogCommands::ChooseFile(const QString& title, bool forSaving) const {
  if (chooseFile_) return chooseFile_(title, forSaving);
  return ChooseExcelFile(&main_, title, forSaving);
}

void CatalogCommands::ExportList(const catalog::ExcelList& list) {
  if (!Db()) return;
  const QString chosen = ChooseFile(FromStd(list.exportTitle), true);
  if (chosen.isEmpty()) return;
  const QString path = FromStd(catalog::ExportFileName(ToStd(chosen)));
  if (QFileInfo::exists(path) && !main_.prompts_.AskYesNo(QString::fromUtf8(catalog::kOverwriteQuestion),
                                                          QString::fromUtf8(catalog::kOverwriteCaption)))
    return;
  const catalog::Outcome outcome = catalog::ExportList(*Db(), list, ToStd(path));
  if (!outcome.message.empty()) main_.prompts_.Inform(FromStd(outcome.message));
}

void CatalogCommands::ImportList(const catalog::ExcelList& list, const std::function<void()>& refresh) {
  if (!Db()) return;
  const QString path = ChooseFile(FromStd(list.importTitle), false);
  if (path.isEmpty()) return;
  const catalog::Outcome outcome = catalog::ImportList(*Db(), list, ToStd(path));
  if (!outcome.message.empty()) main_.prompts_.Inform(FromStd(outcome.message));
  refresh();
}

void CatalogCommands::N12Click() {
  ExportList(catalog::KeywordExcelList());
}

void CatalogCommands::N13Click() {
  ImportList(catalog::KeywordExcelList(), [this] { main_.LoadKeywordTree(); });
}

void CatalogCommands::N44Click() {
  ExportList(catalog::CommonWebsiteExcelList());
}

void CatalogCommands::N45Click() {
  ImportList(catalog::CommonWebsiteExcelList(), [this] { main_.LoadCommonWebsites(); });
}

} // namespace lanshan::gui

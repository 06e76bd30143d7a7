/*
 * Converts between QString and std::string around the core's folder choice and preparation, and
 * hands the core's error text back as it is.
 */
#include "gui/app/app_folder.h"

#include "core/settings/folder_init.h"
#include "core/settings/program_assets.h"
#include "core/settings/program_folder.h"

namespace lanshan::gui {

QString ProgramFolder(QString* error) {
  const settings::ProgramFolderChoice choice = settings::ChooseProgramFolder();
  // Written whenever a pointer is given, so a successful choice overwrites any earlier text.
  if (error) *error = QString::fromStdString(choice.error);
  return QString::fromStdString(choice.appDir);
}

QString PrepareProgramFolder(const QString& appDir) {
  const settings::FolderInitOutcome outcome =
      settings::PrepareProgramFolder(appDir.toStdString(), settings::FindProgramAssets());
  return QString::fromStdString(outcome.error);
}

} // namespace lanshan::gui

#include "gui/app/app_folder.h"

#include <QCoreApplication>
#include <QDir>

namespace lanshan::gui {

QString ProgramFolder() {
  QString folder = qEnvironmentVariable("LANSHAN_HOME");
  if (folder.isEmpty()) folder = QCoreApplication::applicationDirPath();
  folder = QDir::cleanPath(QDir(folder).absolutePath());
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder;
}

} // namespace lanshan::gui

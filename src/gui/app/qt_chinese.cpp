/*
 * Switches the default locale to Chinese (China) and loads Qt's own Chinese catalogues from Qt's
 * translations folder. It reports whether at least one catalogue loaded.
 */
#include "gui/app/qt_chinese.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace lanshan::gui {

bool InstallQtChinese() {
  const QLocale chinese(QLocale::Chinese, QLocale::China);
  QLocale::setDefault(chinese);
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  bool loaded = false;
  // qtbase: buttons and dialogs; qtwebengine: the pages' context menus.
  for (const char* catalog : {"qtbase", "qtwebengine"}) {
    // Each translator is parented to the application, so a loaded one lives as long as it does.
    // One that fails to load is deleted at once.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(chinese, QString::fromLatin1(catalog), QStringLiteral("_"), folder)) {
      QCoreApplication::installTranslator(translator);
      loaded = true;
    } else {
      delete translator;
    }
  }
  return loaded;
}

} // namespace lanshan::gui

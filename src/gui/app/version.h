#pragma once
// The program's version as the caption and the splash show it.

#include <QString>

namespace lanshan::gui {

// Major and minor version joined by ".".
inline QString FileVersionText() {
  return QString::number(LANSHAN_VERSION_MAJOR) + QLatin1Char('.') + QString::number(LANSHAN_VERSION_MINOR);
}

inline const QString& ProgramTitle() {
  static const QString title = QStringLiteral("岚杉新闻定制");
  return title;
}

} // namespace lanshan::gui

#pragma once

#include <QString>

#include <string>

namespace lanshan::gui {

// The program folder with a trailing '/': $LANSHAN_HOME when set, else the
// folder of the executable. Needs the application object.
QString ProgramFolder();

inline std::string ToStd(const QString& text) {
  return text.toStdString();
}
inline QString FromStd(const std::string& text) {
  return QString::fromStdString(text);
}

} // namespace lanshan::gui

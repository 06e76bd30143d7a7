#pragma once

#include <QString>

namespace lanshan::gui {

// The program folder with a trailing '/': $LANSHAN_HOME when set, else the
// folder of the executable. Needs the application object.
QString ProgramFolder();

} // namespace lanshan::gui

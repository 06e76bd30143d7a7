#pragma once

#include <QString>

namespace lanshan::gui {

// The program folder with a trailing '/', as the core decides it for this
// process; empty, with the reason in `error`, when no folder can be chosen.
QString ProgramFolder(QString* error);

// The first start in an unused program folder makes it as `lanshan-cli init`
// does; a folder in use stays as it is. The error text, empty when the
// folder is ready.
QString PrepareProgramFolder(const QString& appDir);

} // namespace lanshan::gui

#pragma once

#include <QString>

namespace lanshan::gui {

// Opens a web address in the desktop's default browser. Only http(s)
// addresses are handed on; false when the address is refused or nothing
// could open it.
bool OpenInDefaultBrowser(const QString& address);

} // namespace lanshan::gui

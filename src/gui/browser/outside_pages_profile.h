#pragma once
// The profile of the built-in browser window. Its pages come from the web,
// so unlike the program's own generated pages they get no file access: no
// local page reads other files, and no web page reaches a local file.

class QWebEngineProfile;

namespace lanshan::gui {

QWebEngineProfile* OutsidePagesProfile();

} // namespace lanshan::gui

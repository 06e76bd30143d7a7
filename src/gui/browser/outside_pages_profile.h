#pragma once
// The profile of the built-in browser window. Its pages come from the web,
// so unlike the program's own generated pages they get no file access: no
// local page reads other files, and no web page reaches a local file.

#include <QUrl>

class QWebEngineProfile;

namespace lanshan::gui {

QWebEngineProfile* OutsidePagesProfile();

// What the profile's request filter refuses: a local file that a web page
// asked for. The browser's own navigations (an address given to it, its
// history) and a local page's own requests pass the filter; the engine's
// switch then still keeps a local page from reading other files.
struct FileRequest {
  QUrl url;
  bool mainFrame = false;
  QUrl initiator;  // origin of the page that started it; empty when none did
  QUrl firstParty; // the page the request belongs to
};
bool RefusesFileRequest(const FileRequest& request);

} // namespace lanshan::gui

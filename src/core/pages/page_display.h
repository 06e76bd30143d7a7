#pragma once
// What a page builder needs from whoever shows the page (the main window, or the CLI).

#include <string>
#include <vector>

namespace lanshan::pages {

class PageDisplay {
public:
  virtual ~PageDisplay() = default;
  // Current pixel width of the main browser (the count line is placed by it).
  virtual int BrowserWidth() const = 0;
  // Show the page file just written; the browser must load its current content.
  virtual void ShowPageFile(const std::string& path) = 0;
  // History snapshot of the same lines; does nothing until history exists.
  virtual void SaveSnapshot(const std::vector<std::string>& lines) = 0;
  // Lets the shown page paint; runs last, after the snapshot, because a
  // command waiting in the queue may build the next page here.
  virtual void ProcessPendingMessages() {}
};

} // namespace lanshan::pages

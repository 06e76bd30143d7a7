#pragma once
// What the navigator needs from the main window.

#include <string>

namespace lanshan::pages {

class NavigatorHost {
public:
  virtual ~NavigatorHost() = default;

  // The main browser. An address is a web address or a page file's path,
  // either optionally followed by "?" and a date-time text.
  virtual void NavigateBrowser(const std::string& address) = 0;
  // The browser reloads what it shows itself (an outside page or a snapshot).
  virtual void ReloadBrowser() = 0;
  virtual std::string BrowserAddress() const = 0;

  // The paging panel `navigate` and its page label `Label10`.
  virtual bool PagingPanelVisible() const = 0;
  virtual void SetPagingPanelVisible(bool visible) = 0;
  virtual void SetPageLabel(const std::string& text) = 0;

  // Ways of opening a real link.
  virtual void OpenInBrowserWindow(const std::string& address, bool hideFavourites) = 0;
  virtual void OpenInDefaultBrowser(const std::string& address) = 0;
  virtual void StartProgram(const std::string& program, const std::string& argument) = 0;

  // The hourglass cursor: tree double-clicks are ignored while it shows.
  virtual bool Busy() const = 0;
  virtual void SetBusy(bool busy) = 0;

  // A page build failed and the previous page stays; nothing is shown to the
  // user, the host may log it.
  virtual void BuildFailed(const std::string& what) { (void)what; }
};

} // namespace lanshan::pages

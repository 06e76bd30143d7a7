#pragma once
// The main window's side of navigation as the navigator sees it: the browser,
// the paging panel, the built-in browser window, outside programs and the
// busy cursor. Holds references to the window's parts, owns none of them.

#include "core/pages/navigator_host.h"
#include "core/settings/settings_store.h"
#include "gui/app/main_window_controls.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace lanshan::store {
class Database;
}

namespace lanshan::gui {

class UserPrompts;

// What opens a real link outside the program (program empty: the default
// browser). Unset, the desktop opens it.
using LinkOpener = std::function<void(const QString& program, const QString& address)>;

class MainNavigatorHost : public pages::NavigatorHost {
public:
  struct Parts {
    const MainBrowserColumn& column;
    const std::unique_ptr<store::Database>& db; // opened after the window is built
    settings::SettingsStore& settings;
    UserPrompts& prompts;
    QWidget* window; // parent of the built-in browser window
    const LinkOpener& linkOpener;
  };

  explicit MainNavigatorHost(Parts parts) : parts_(parts) {}

  void NavigateBrowser(const std::string& address) override;
  void ReloadBrowser() override;
  std::string BrowserAddress() const override;
  bool PagingPanelVisible() const override;
  void SetPagingPanelVisible(bool visible) override;
  void SetPageLabel(const std::string& text) override;
  void OpenInBrowserWindow(const std::string& address, bool hideFavourites) override;
  void OpenInDefaultBrowser(const std::string& address) override;
  void StartProgram(const std::string& program, const std::string& argument) override;
  bool Busy() const override;
  void SetBusy(bool busy) override;
  void BuildFailed(const std::string& what) override;

  // Keeps the paging panel at the browser column's top right corner.
  void PlacePagingPanel();

private:
  Parts parts_;
};

} // namespace lanshan::gui

#pragma once
// TfrmMain: the main window. It owns the browser that shows the generated
// pages, the side lists, the status bar and the tray icon, runs the start-up
// routine InitSystem and the closing sequence. Decisions are taken by the core.

#include "core/notify/reminder_list.h"
#include "core/pages/view_state.h"
#include "core/settings/settings.h"
#include "core/settings/settings_store.h"
#include "gui/app/main_navigator_host.h"
#include "gui/app/main_window_controls.h"
#include "gui/widgets/user_prompts.h"

#include "core/pages/environment_builders.h"
#include "core/pages/navigator.h"
#include "core/pages/page_display.h"
#include "core/pages/page_lines.h"
#include "core/pages/snapshot_history.h"
#include "core/store/text_index_drain.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <thread>
#include <vector>

class QTimer;
class QTreeWidgetItem;
class QWidget;

namespace lanshan::store {
class Database;
}
namespace lanshan::collect {
class CollectorEvents;
class CollectorLines;
} // namespace lanshan::collect

namespace lanshan::gui {

class AnalysisCommands;
struct AnalysisContext;
class Browser;
class CollectorMonitors;
class CatalogCommands;
struct CatalogContext;
class MaintenanceCommands;
struct MaintenanceContext;
struct QuoteContext;
class ReminderCommands;
class SearchPanel;
class SettingsCommand;
struct SettingsContext;
class TradingCommands;
struct TradingContext;

class TfrmMain : public QMainWindow, public pages::PageDisplay {
  Q_OBJECT
public:
  enum class StartState {
    NotStarted,
    Running,         // database open, timers armed
    WithoutDatabase, // opening failed and nothing was restored: no collection
    Ending,          // the program is to end (missing file, failed upgrade, restored backup)
  };

  // appDir ends with '/'. The prompts answer every message box.
  TfrmMain(const QString& appDir, UserPrompts& prompts, QWidget* parent = nullptr);
  ~TfrmMain() override;

  // The start-up routine; returns what became of it.
  StartState InitSystem();
  StartState State() const { return state_; }
  bool HasDatabase() const { return db_ != nullptr; }
  const QString& AppDir() const { return appDir_; }
  const QString& ZoomText() const { return zoomText_; }
  settings::SettingsSnapshot CurrentSettings() const { return settings_.Current(); }
  const pages::ViewState& View() const { return view_; }
  Browser& MainBrowser() { return *browserColumn_.browser; }
  // The keyword tree, the common websites and their windows and workbooks.
  CatalogCommands& Catalog() { return *catalog_; }
  // The Tools menu's clearing and import of an older database.
  MaintenanceCommands& Maintenance() { return *maintenance_; }
  // The trading-program keys (ToolButton12/N25/F1, ToolButton14/N26/F12).
  TradingCommands& Trading() { return *trading_; }
  // The keyword statistics behind btn10 and N42.
  AnalysisCommands& Analysis() { return *analysis_; }
  // The tick, the unread counter, the reminder window, the sound and `pm2`.
  ReminderCommands& Reminders() { return *reminders_; }
  // Counting starts once the start-up clean-up has opened its connection.
  void StartUnreadCounter();
  // Whether the window opens maximized (decided by InitSystem).
  bool OpensMaximized() const { return opensMaximized_; }

  // Timers the program entry enables once InitSystem is done.
  void EnableEntryTimers();

  // The start-up clean-up has opened its own connection (or failed to): from
  // then on the unread counter may run. `ready` runs on this thread, at once
  // when that moment has passed.
  void WhenStartupPurgeOpened(std::function<void()> ready);
  bool StartupPurgeOpened() const { return startupPurgeOpened_; }

  // The collector lines (started by tmr1's handler, stopped when the program
  // ends) and the window's side of their events.
  collect::CollectorLines& CollectorLines() { return *lines_; }
  collect::CollectorEvents& CollectorEvents();
  CollectorMonitors& Monitors() { return *monitors_; }
  // Called when a keyword was added; at most one runs at a time.
  void StartNewKeyCollector(int keywordCount);
  // What registers the passes of every window made afterwards; the default
  // registers every pass of this build. Tests register stand-ins.
  static void SetCollectorPassInstaller(std::function<void(collect::CollectorLines&)> installer);

  // How the process ends once the user confirmed; the default quits the
  // application's event loop with exit code 0. Tests replace it.
  void SetProgramEnder(std::function<void()> ender) { endProgram_ = std::move(ender); }

  // What opens a real link outside the program; tests record instead.
  using LinkOpener = gui::LinkOpener;
  void SetLinkOpener(LinkOpener opener) { linkOpener_ = std::move(opener); }

  // Pseudo-addresses and real links clicked in the pages, in order of arrival.
  const QStringList& ReceivedLinkAddresses() const { return receivedLinks_; }

  // PageDisplay
  int BrowserWidth() const override;
  void ShowPageFile(const std::string& path) override;
  void SaveSnapshot(const std::vector<std::string>& lines) override;
  void ProcessPendingMessages() override;

  // The built-in browser window on an address, as the navigator opens it.
  void OpenInBrowserWindow(const std::string& address, bool hideFavourites) {
    host_->OpenInBrowserWindow(address, hideFavourites);
  }

  pages::Navigator& Navigator() { return *navigator_; }
  const std::vector<pages::SnapshotNode>& SnapshotNodes() const { return snapshots_->Nodes(); }

  // Handlers
  void HandleNewWindow(const QString& address);
  void RefreshCurrentView(bool* cancel);
  void btn2Click();
  void N16Click();
  void btnTryClick();
  void N30Click();
  void N31Click();
  void ToolButton11Click();
  void ToolButton4Click();
  void N53Click();
  void N69Click();
  void N112Click();
  void N113Click();
  void FormResize();

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // Composition (main_window_layout.cpp).
  void FormCreate();
  void BuildMenus();
  void BuildToolBar(QWidget* panel1);
  void BuildLeftColumn(QWidget* panel2);
  void BuildBrowserColumn(QWidget* panel3);
  void BuildZoomPanel(QWidget* panel3);
  void BuildStatusBar(QWidget* panel4);
  void BuildTray();
  void BuildTimers();

  // InitSystem steps.
  void ResetRunState();
  bool OpenDatabase();
  void StartStartupBackup();
  // The start-up copy found news.mdb damaged: told once, when the window is up.
  void DatabaseCheckFailed(const QString& report);
  void ShowPendingCheckReport();
  void RestoreAfterFailedCheck();
  // The copy's text indexes failed their check: a rebuild is offered.
  void TextIndexCheckFailed(const QString& report);
  // Expands the named category, if any.
  void LoadKeywordTree(const QString& expand = QString());
  void LoadCommonWebsites();
  void LoadSettingsRow();
  void StartStartupPurge();
  void StartTextIndexDrain();
  void ApplyVisibilitySettings();
  void LoadReminderSound();
  void PrepareWindow();
  void ApplyStartGeometry(const settings::Settings& s);
  void LayOutChildren();
  void LoadSubscriptionTree(const QString& expand = QString());
  void ShowWithoutDatabase(const QString& reason);

  // Pages and navigation (main_navigation.cpp).
  void BuildPortalPage();
  void BuildNavigation();
  void BuildContextMenu();
  void BuildPagingPanel();
  void WithEnvironment(const std::function<void(pages::PageEnvironment&)>& build);
  void ApplyPanelChanges(const pages::PanelChanges& changes);
  void ApplyWindowChanges(const pages::WindowChanges& changes);
  void ShowContextMenu(const QPoint& at);
  void ShowZoomPanel();
  void ChangeZoomBy(int step);
  void ShowSnapshotNodes();
  void TreeView1DblClick(QTreeWidgetItem* item);
  void TreeView2DblClick(QTreeWidgetItem* item);
  void TreeView3DblClick(QTreeWidgetItem* item);
  void RunSearch();
  void CancelSearch();
  bool NavigationEvent(QObject* watched, QEvent* event);
  // An outside page in the main browser, taken into the back/forward list.
  void ShowOutsidePage(const std::string& address);
  CatalogContext MakeCatalogContext();
  void BuildReminders();
  void OpenReminderLine(const notify::ReminderLine& line);

  // Keyword statistics (main_analysis.cpp).
  AnalysisContext MakeAnalysisContext();
  void ShowTextInBrowserWindow(const QString& html);

  // Data maintenance (main_maintenance.cpp).
  MaintenanceContext MakeMaintenanceContext();
  void StopWriters();
  void ResumeWriters();

  // The quote window (main_quotes.cpp).
  QuoteContext MakeQuoteContext();
  void BuildQuoteCommands();
  // The trading-program keys (main_trading.cpp).
  TradingContext MakeTradingContext();
  // The settings command (main_settings.cpp).
  SettingsContext MakeSettingsContext();

  // Closing.
  void WriteZoomToIni();
  bool SaveWindowGeometry();
  void KillOwnProcess();

  // Timers.
  void tmr1Timer();
  void tmr2Timer();
  void tmr3Timer();
  void tmr5Timer();

  void ApplyStatusPanelWidths();
  void SendToTray();
  // Shows the address in the built-in browser window, opening it when needed.
  void OpenInBuiltInBrowser(const QString& address);

  QString appDir_;
  WindowPrompts prompts_;
  StartState state_ = StartState::NotStarted;
  std::unique_ptr<store::Database> db_;
  settings::SettingsStore settings_;
  pages::ViewState view_;
  pages::TopStripAddresses topStrip_;
  QString zoomText_;
  bool opensMaximized_ = false;
  bool restoreMaximized_ = false; // the state the window left for the tray
  bool firstShowDone_ = false;
  bool endingNow_ = false;
  std::function<void()> endProgram_;
  QStringList receivedLinks_;
  QString pendingCheckReport_;
  QString pendingIndexReport_;
  std::jthread startupBackup_;
  bool startupPurgeOpened_ = false;
  std::vector<std::function<void()>> startupPurgeWaiting_;
  // Declared after what its thread reports to, so it is stopped and joined first.
  std::jthread startupPurge_;
  // Rows waiting for the search index, taken in while the window runs.
  std::unique_ptr<store::TextIndexDrain> textIndexDrain_;

  // Controls, in the groups the window is made of.
  MainToolBar toolBar_;
  MainMenuItems menus_;
  MainLeftColumn left_;
  MainBrowserColumn browserColumn_;
  MainStatusBar status_;
  MainTray tray_;
  MainTimers timers_;
  CatalogCommands* catalog_ = nullptr;         // a child of the window
  MaintenanceCommands* maintenance_ = nullptr; // a child of the window
  TradingCommands* trading_ = nullptr;         // a child of the window
  SettingsCommand* settingsCommand_ = nullptr; // a child of the window
  // What StopWriters stopped, for ResumeWriters.
  std::vector<QTimer*> pausedTimers_;
  bool linesPaused_ = false;
  bool counterPaused_ = false;
  ReminderCommands* reminders_ = nullptr; // a child of the window
  AnalysisCommands* analysis_ = nullptr;  // a child of the window

  // Navigation: the view's builders, the navigator and its host, the snapshot ring, the
  // search panel and the link copied when the pop-up menu opened.
  std::unique_ptr<pages::EnvironmentBuilders> builders_;
  std::unique_ptr<MainNavigatorHost> host_;
  std::unique_ptr<pages::Navigator> navigator_;
  std::unique_ptr<pages::SnapshotHistory> snapshots_;
  SearchPanel* searchPanel_ = nullptr;
  std::string menuLink_;
  LinkOpener linkOpener_;
  bool zoomKeyHeld_ = false;
  QPoint dragOffset_;
  QWidget* dragged_ = nullptr;

  // Last, so the lines stop before anything they use goes away.
  std::unique_ptr<CollectorMonitors> monitors_;
  std::unique_ptr<collect::CollectorLines> lines_;
};

} // namespace lanshan::gui

#pragma once
// TfrmMain: the main window. It owns the browser that shows the generated
// pages, the side lists, the status bar and the tray icon, runs the start-up
// routine InitSystem and the closing sequence. Decisions are taken by the core.

#include "pages/view_state.h"
#include "settings/settings.h"
#include "settings/settings_store.h"

#include "pages/environment_builders.h"
#include "pages/navigator.h"
#include "pages/page_display.h"
#include "pages/page_lines.h"
#include "pages/snapshot_history.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <thread>

class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QProgressBar;
class QSpinBox;
class QSplitter;
class QSystemTrayIcon;
class QTabWidget;
class QTimer;
class QToolBar;
class QTreeWidget;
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

class Browser;
class CollectorMonitors;
class CatalogCommands;
class SearchPanel;
class UserPrompts;

class TfrmMain : public QMainWindow, public pages::PageDisplay, public pages::NavigatorHost {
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
  Browser& MainBrowser() { return *browser_; }
  // The keyword tree, the common websites and their windows and workbooks.
  CatalogCommands& Catalog() { return *catalog_; }
  // Whether the window opens maximized (decided by InitSystem).
  bool OpensMaximized() const { return opensMaximized_; }

  // Timers the program entry enables once InitSystem is done.
  void EnableEntryTimers();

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

  // What opens a real link outside the program (program empty: the default
  // browser); the default hands it to the desktop. Tests record instead.
  using LinkOpener = std::function<void(const QString& program, const QString& address)>;
  void SetLinkOpener(LinkOpener opener) { linkOpener_ = std::move(opener); }

  // Pseudo-addresses and real links clicked in the pages, in order of arrival.
  const QStringList& ReceivedLinkAddresses() const { return receivedLinks_; }

  // PageDisplay
  int BrowserWidth() const override;
  void ShowPageFile(const std::string& path) override;
  void SaveSnapshot(const std::vector<std::string>& lines) override;
  void ProcessPendingMessages() override;

  // NavigatorHost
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
  void ToolButton7Click();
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
  void BuildStatusBar(QWidget* panel4);
  void BuildTray();
  void BuildTimers();
  QAction* MenuItem(QMenu* menu, const char* name, const QString& caption, bool built = false);
  QAction* MenuSeparator(QMenu* menu, const char* name = nullptr);

  // InitSystem steps.
  void ResetRunState();
  bool OpenDatabase();
  void StartStartupBackup();
  // The start-up copy found news.mdb damaged: told once, when the window is up.
  void DatabaseCheckFailed(const QString& report);
  void ShowPendingCheckReport();
  void RestoreAfterFailedCheck();
  // Expands the named category, if any.
  void LoadKeywordTree(const QString& expand = QString());
  void LoadCommonWebsites();
  void LoadSettingsRow();
  void StartStartupPurge();
  void ApplyVisibilitySettings();
  void UpdateReminderIcon();
  void LoadReminderSound();
  void PrepareWindow();
  void ApplyStartGeometry(const settings::Settings& s);
  void LayOutChildren();
  void LoadSubscriptionTree();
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
  void PlacePagingPanel();
  void ShowZoomPanel();
  void ChangeZoomBy(int step);
  void ShowSnapshotNodes();
  void TreeView1DblClick(QTreeWidgetItem* item);
  void TreeView2DblClick(QTreeWidgetItem* item);
  void TreeView3DblClick(QTreeWidgetItem* item);
  void RunSearch();
  void CancelSearch();
  bool NavigationEvent(QObject* watched, QEvent* event);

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

  QString appDir_;
  UserPrompts& prompts_;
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
  std::jthread startupBackup_;

  // Controls, named as the window design names them.
  QWidget* Panel1 = nullptr;
  QFrame* CoolBar1 = nullptr;
  QToolBar* ToolBar1 = nullptr;
  QWidget* Panel8 = nullptr;
  QCheckBox* chk1 = nullptr;
  QSplitter* Splitter1 = nullptr;
  QWidget* Panel2 = nullptr;
  QSplitter* Splitter2 = nullptr;
  QTabWidget* pgc1 = nullptr;
  QTreeWidget* TreeView1 = nullptr;
  QTreeWidget* TreeView2 = nullptr;
  QTreeWidget* TreeView3 = nullptr;
  QWidget* Panel5 = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QListWidget* ListView1 = nullptr;
  QWidget* Panel3 = nullptr;
  QFrame* Panel7 = nullptr;
  Browser* browser_ = nullptr;
  QFrame* navigate = nullptr;
  QFrame* Panel11 = nullptr;
  QFrame* Panel10 = nullptr;
  QFrame* Panel13 = nullptr;
  QSpinBox* SpinEdit1 = nullptr;
  QWidget* Panel4 = nullptr;
  QFrame* StatusBar1 = nullptr;
  QLabel* statusProductLine_ = nullptr;
  QLabel* statusClock_ = nullptr;
  QFrame* Panel6 = nullptr;
  QLabel* unreadText_ = nullptr;
  QLabel* Image2 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QFrame* Panel9 = nullptr;
  QLabel* collectionStatus_ = nullptr;
  QFrame* statusPanels_[5] = {};
  QSystemTrayIcon* CoolTrayIcon1 = nullptr;
  QMenu* pmtray = nullptr;
  QMenu* pMenu = nullptr;
  CatalogCommands* catalog_ = nullptr; // a child of the window
  friend class CatalogCommands;
  QTimer* tmr1 = nullptr;
  QTimer* tmr2 = nullptr;
  QTimer* tmr3 = nullptr;
  QTimer* tmr5 = nullptr;

  // Commands.
  QAction* btn2 = nullptr;
  QAction* btn7 = nullptr;
  QAction* ToolButton13 = nullptr;
  QAction* btn10 = nullptr;
  QAction* ToolButton4 = nullptr;
  QAction* btnTry = nullptr;
  QAction* btn4 = nullptr;
  QAction* ToolButton12 = nullptr;
  QAction* ToolButton8 = nullptr;
  QAction* ToolButton10 = nullptr;
  QAction* ToolButton3 = nullptr;
  QAction* ToolButton2 = nullptr;
  QAction* ToolButton7 = nullptr;
  QAction* ToolButton14 = nullptr;
  QAction* ToolButton11 = nullptr;
  QAction* N16 = nullptr;
  QAction* N17 = nullptr;
  QAction* N25 = nullptr;
  QAction* N26 = nullptr;
  QAction* N27 = nullptr;
  QAction* N30 = nullptr;
  QAction* N31 = nullptr;
  QAction* N34 = nullptr;
  QAction* N37 = nullptr;
  QAction* N53 = nullptr;
  QAction* N11 = nullptr;
  QAction* N14 = nullptr;
  QAction* N69 = nullptr;
  QAction* N112 = nullptr;
  QAction* N113 = nullptr;
  QAction* N20 = nullptr;

  // Navigation: the view's builders, the navigator, the snapshot ring, the
  // search panel and the link copied when the pop-up menu opened.
  std::unique_ptr<pages::EnvironmentBuilders> builders_;
  std::unique_ptr<pages::Navigator> navigator_;
  std::unique_ptr<pages::SnapshotHistory> snapshots_;
  SearchPanel* searchPanel_ = nullptr;
  QLabel* Label8 = nullptr;
  QLabel* Label9 = nullptr;
  QLabel* Label10 = nullptr;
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

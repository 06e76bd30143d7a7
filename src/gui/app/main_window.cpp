#include "gui/app/main_window.h"

#include "core/catalog/common_websites.h"
#include "core/collect/collector_lines.h"
#include "core/collect/service_hosts.h"
#include "core/pages/hover_link.h"
#include "core/pages/portal_page.h"
#include "core/settings/ini_file.h"
#include "core/settings/settings_loader.h"
#include "core/settings/startup_rules.h"
#include "core/store/startup_database.h"
#include "core/store/upgrade.h"
#include "gui/analysis/analysis_commands.h"
#include "gui/app/collector_monitors.h"
#include "gui/app/search_panel.h"
#include "gui/app/version.h"
#include "gui/browser/browser_window.h"
#include "gui/catalog/catalog_commands.h"
#include "gui/market/trading_commands.h"
#include "gui/notify/reminder_commands.h"
#include "gui/pages/browser.h"
#include "gui/settings/settings_command.h"
#include "gui/store/maintenance_commands.h"
#include "gui/widgets/artwork.h"
#include "gui/widgets/user_prompts.h"
#include "gui/widgets/widget_helpers.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDebug>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QProgressBar>
#include <QScreen>
#include <QSplitter>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <QWindowStateChangeEvent>

#include <malloc.h>

#include <exception>

namespace lanshan::gui {

namespace {

const QString kExitQuestion = QStringLiteral("     您确定要退出岚杉新闻定制系统么?     ");
const QString kExitCaption = QStringLiteral("退出系统确认");
const QString kHelpFile = QStringLiteral("岚杉新闻定制帮助.chm");
const QString kShippedHelpFile = QStringLiteral("image/岚杉新闻定制帮助.htm");

QString HtmlEscaped(const QString& text) {
  return text.toHtmlEscaped();
}

std::function<void(collect::CollectorLines&)>& CollectorPassInstaller() {
  static std::function<void(collect::CollectorLines&)> installer = collect::InstallBuiltPasses;
  return installer;
}

} // namespace

TfrmMain::TfrmMain(const QString& appDir, UserPrompts& prompts, QWidget* parent)
    : QMainWindow(parent), appDir_(appDir), prompts_(prompts, this) {
  FormCreate();
  BuildNavigation();
  catalog_ = new CatalogCommands(MakeCatalogContext());
  maintenance_ = new MaintenanceCommands(MakeMaintenanceContext());
  BuildQuoteCommands();
  trading_ = new TradingCommands(MakeTradingContext());
  analysis_ = new AnalysisCommands(MakeAnalysisContext());
  settingsCommand_ = new SettingsCommand(MakeSettingsContext());
  BuildReminders();
  connect(browserColumn_.browser, &Browser::newWindowRequested, this, &TfrmMain::HandleNewWindow);
  connect(browserColumn_.browser, &Browser::refreshRequested, this, &TfrmMain::RefreshCurrentView);
  // The link under the mouse, for the pop-up menu's opening commands.
  connect(browserColumn_.browser, &Browser::statusTextChanged, this,
          [this](const QString& text) { view_.hoverLink = pages::HoverLinkFromStatus(ToStd(text)); });
  connect(browserColumn_.browser, &Browser::documentComplete, this, [this] { view_.hoverLink.clear(); });
  connect(browserColumn_.browser, &Browser::progressChanged, this, [this](int position, int maximum) {
    status_.ProgressBar1->setRange(0, maximum);
    status_.ProgressBar1->setValue(position);
    status_.ProgressBar1->setVisible(position != maximum);
  });
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame = geometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }

  monitors_ = std::make_unique<CollectorMonitors>(this,
                                                  MonitorControls{.main = browserColumn_.mainMonitor,
                                                                  .sources = browserColumn_.sourceMonitor,
                                                                  .Panel9 = status_.Panel9,
                                                                  .StatusBar1 = status_.StatusBar1,
                                                                  .N90 = menus_.N90,
                                                                  .N64 = menus_.N64,
                                                                  .pMenu = browserColumn_.pMenu},
                                                  prompts_, [this] { return settings_.Current()->bk0; });
  collect::CollectorLines::Options options;
  options.openConnection = collect::OpenNewsConnection(ToStd(appDir_));
  options.hosts = collect::LoadServiceHosts(ToStd(appDir_) + settings::kIniFile);
  lines_ = std::make_unique<collect::CollectorLines>(settings_, *monitors_, std::move(options));
  if (CollectorPassInstaller()) CollectorPassInstaller()(*lines_);
}

CatalogContext TfrmMain::MakeCatalogContext() {
  auto db = [this] { return db_.get(); };
  auto settings = [this] { return settings_.Current(); };
  auto reloadTree = [this] { LoadKeywordTree(); };
  auto reloadWebsites = [this] { LoadCommonWebsites(); };
  return CatalogContext{
      .subscriptions = {.prompts = prompts_,
                        .window = this,
                        .tree = left_.TreeView2,
                        .categoriesItem = menus_.N106,
                        .pagesItem = menus_.N107,
                        .db = db,
                        .reloadTree = [this](const QString& expand) { LoadSubscriptionTree(expand); },
                        .endSubscriptionPass = [this] { lines_->EndCurrentPass(collect::kOrderLineName); }},
      .tree = {.prompts = prompts_,
               .window = this,
               .tree = left_.TreeView1,
               .weiboSwitch = browserColumn_.pMenuItems.N70,
               .newsSwitch = browserColumn_.pMenuItems.N71,
               .view = view_,
               .categoriesButton = toolBar_.ToolButton10,
               .categoriesItem = menus_.N68,
               .keywordsButton = toolBar_.ToolButton3,
               .keywordsItem = menus_.N28,
               .db = db,
               .settings = settings,
               .reloadTree = [this](const QString& expand) { LoadKeywordTree(expand); },
               .keywordAdded = [this] { StartNewKeyCollector(1); }},
      .websites = {
          .prompts = prompts_,
          .window = this,
          .list = left_.ListView1,
          .db = db,
          .settings = settings,
          .reloadList = reloadWebsites,
          .showInMainBrowser = [this](const std::string& address) { ShowOutsidePage(address); },
          .startProgram = [this](const std::string& program,
                                 const std::string& address) { host_->StartProgram(program, address); },
          .openInDefaultBrowser =
              [this](const std::string& address) { host_->OpenInDefaultBrowser(address); }},
      .workbooks = {.prompts = prompts_,
                    .window = this,
                    .exportKeywords = menus_.N12,
                    .importKeywords = menus_.N13,
                    .exportWebsites = menus_.N44,
                    .importWebsites = menus_.N45,
                    .exportSources = menus_.N57,
                    .importSources = menus_.N58,
                    .db = db,
                    .reloadTree = reloadTree,
                    .reloadWebsites = reloadWebsites},
      .sources = {.prompts = prompts_,
                  .window = this,
                  .manageButton = toolBar_.ToolButton2,
                  .manageItem = menus_.N50,
                  .db = db,
                  .endWebsitePass = [this] { lines_->EndCurrentPass(collect::kWebLineName); }}};
}

void TfrmMain::BuildReminders() {
  const PageMenuItems& pageItems = browserColumn_.pMenuItems;
  reminders_ = new ReminderCommands(ReminderContext{
      .prompts = prompts_,
      .window = this,
      .statusBar = status_.StatusBar1,
      .clock = status_.clock,
      .Panel6 = status_.Panel6,
      .unreadText = status_.unreadText,
      .ProgressBar1 = status_.ProgressBar1,
      .collectionStatus = status_.collectionStatus,
      .collectionStatusText = [this] { return monitors_ ? monitors_->CollectionStatus() : QString(); },
      .db = [this] { return db_.get(); },
      .settings = settings_,
      .openCounterConnection = collect::OpenNewsConnection(ToStd(appDir_)),
      .openLine = [this](const notify::ReminderLine& line) { OpenReminderLine(line); },
      .updateIcon = [this] { settingsCommand_->UpdateReminderIcon(); },
      .pageMenuItems = {pageItems.N74, pageItems.N75, pageItems.N76, pageItems.N77, pageItems.N78}});
}

TfrmMain::~TfrmMain() {
  // The counter's thread reads the settings: it ends before they go.
  delete reminders_;
  reminders_ = nullptr;
  lines_->StopAll();
}

void TfrmMain::SetCollectorPassInstaller(std::function<void(collect::CollectorLines&)> installer) {
  CollectorPassInstaller() = std::move(installer);
}

collect::CollectorEvents& TfrmMain::CollectorEvents() {
  return *monitors_;
}

void TfrmMain::StartNewKeyCollector(int keywordCount) {
  if (db_) lines_->StartNewKeyCollector(keywordCount);
}

// ---- Start-up ----

TfrmMain::StartState TfrmMain::InitSystem() {
  ResetRunState();
  setWindowTitle(ProgramTitle() + QStringLiteral("V") + FileVersionText());
  tray_.CoolTrayIcon1->setToolTip(windowTitle());

  if (!OpenDatabase()) return state_;
  StartStartupBackup();
  LoadKeywordTree();
  LoadCommonWebsites();
  LoadSettingsRow();
  timers_.tmr1->setInterval(settings::Tmr1IntervalMs(settings_.Current()->autorefreshtime));
  StartStartupPurge();
  StartTextIndexDrain();
  WhenStartupPurgeOpened([this] { StartUnreadCounter(); });
  timers_.tmr3->start();
  ApplyVisibilitySettings();
  LoadReminderSound();
  PrepareWindow();
  state_ = StartState::Running;
  return state_;
}

void TfrmMain::ResetRunState() {
  view_ = pages::ViewState{};
  receivedLinks_.clear();
  status_.unreadText->clear();
  status_.collectionStatus->clear();
}

bool TfrmMain::OpenDatabase() {
  const std::string dir = ToStd(appDir_);
  store::OpenOutcome outcome = store::OpenNewsDatabase(dir);
  using Kind = store::OpenOutcome::Kind;
  switch (outcome.kind) {
  case Kind::Opened:
    db_ = std::move(outcome.db);
    return true;
  case Kind::Missing:
    prompts_.Inform(QStringLiteral("丢失文件:news.mdb!"));
    state_ = StartState::Ending;
    return false;
  case Kind::UpgradeFailed:
    prompts_.Inform(QString::fromUtf8(store::kUpgradeFailedMessage) + FromStd(outcome.error));
    state_ = StartState::Ending;
    return false;
  case Kind::OpenFailed:
    break;
  }

  prompts_.Inform(QStringLiteral("打开数据文件出错:") + FromStd(outcome.error));
  if (store::BackupExists(dir) &&
      prompts_.AskYesNo(QStringLiteral("检测到有备份数据库，是否需要将上次备份的数据库文件恢复？"),
                        QStringLiteral("恢复库文件确认"))) {
    const store::RestoreOutcome restore = store::RestoreBackup(dir);
    if (restore.restored) {
      prompts_.Inform(QStringLiteral("成功恢复数据库，需要退出后重新启动本软件!"));
      state_ = StartState::Ending;
      return false;
    }
    prompts_.Inform(QStringLiteral("恢复数据库失败:") + FromStd(restore.error));
  }
  ShowWithoutDatabase(FromStd(outcome.error));
  return false;
}

void TfrmMain::ShowWithoutDatabase(const QString& reason) {
  state_ = StartState::WithoutDatabase;
  // Nothing that reads the database may run: no pages, no collection.
  for (QAction* needsData : {toolBar_.btn2, toolBar_.btnTry, menus_.N16, menus_.N27})
    needsData->setEnabled(false);
  status_.collectionStatus->setText(QStringLiteral("数据库未打开，采集未启动"));
  status_.collectionStatus->setStyleSheet(QStringLiteral("color: #c00000;"));
  browserColumn_.browser->LoadHtml(
      QStringLiteral("<html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                     "<body style=\"font-family:sans-serif;margin:40px;color:#333\">"
                     "<h2 style=\"color:#c00000\">未能打开数据库 news.mdb</h2>"
                     "<p>%2</p>"
                     "<p>程序目录：%3</p>"
                     "<p>新闻采集没有启动，页面也无法生成。请修复或替换 news.mdb 后重新启动本软件。</p>"
                     "</body></html>")
          .arg(HtmlEscaped(ProgramTitle()), HtmlEscaped(reason), HtmlEscaped(appDir_)));
}

void TfrmMain::LoadCommonWebsites() {
  left_.ListView1->clear();
  static const QIcon websiteIcon = GlyphIcon(QStringLiteral("网"), QColor(0x2f, 0x7f, 0xb8), 32);
  try {
    for (const auto& website : catalog::LoadCommonWebsites(*db_))
      new QListWidgetItem(websiteIcon, FromStd(website.name), left_.ListView1);
  } catch (const std::exception& e) {
    qWarning() << "common websites:" << e.what();
  }
}

void TfrmMain::LoadSettingsRow() {
  topStrip_ = pages::LoadTopStripAddresses(ToStd(appDir_) + settings::kIniFile);
  settings::Settings loaded = settings::LoadSettings(*db_);
  view_.forumStyle = loaded.bbbsStyle;
  view_.groupByKeyword = loaded.bClassbyKey;
  settings_.Publish(std::move(loaded));
}

void TfrmMain::StartUnreadCounter() {
  reminders_->StartCounter();
}

void TfrmMain::ApplyVisibilitySettings() {
  const settings::SettingsSnapshot s = settings_.Current();
  left_.Panel5->setVisible(s->showweb);
  if (left_.Splitter2->count() > 1) left_.Splitter2->handle(1)->setVisible(s->showweb);
  for (QAction* stock : {toolBar_.btn4, toolBar_.ToolButton12, toolBar_.ToolButton8, toolBar_.ToolButton14,
                         menus_.N17, menus_.N25, menus_.N26, menus_.N34, menus_.N37})
    stock->setVisible(s->showstock);
  toolBar_.btn10->setVisible(false);
}

void TfrmMain::LoadReminderSound() {
  reminders_->LoadReminderSound();
}

void TfrmMain::PrepareWindow() {
  // Errors in this block leave the window as it is.
  try {
    const settings::SettingsSnapshot s = settings_.Current();
    left_.pgc1->setCurrentIndex(0);
    browserColumn_.mainMonitor.Panel11->hide();
    browserColumn_.sourceMonitor.Panel10->hide();
    browserColumn_.browser->SetZoom(100);

    const QScreen* screen = QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->geometry().width() : 1400;
    const std::string stored = settings::ReadIniValue(ToStd(appDir_) + settings::kIniFile, "sys", "zoom");
    zoomText_ = FromStd(settings::ZoomTextFor(stored, screenWidth));

    // The window takes its start geometry before the first page is built, so
    // the page measures the browser the user will see.
    ApplyStartGeometry(*s);
    searchPanel_->StartRange(s->days);

    BuildPortalPage();
    QCoreApplication::processEvents();
    LoadSubscriptionTree();

    monitors_->PlaceMonitors();

    left_.ListView1->setViewMode(s->st1 != 0 ? QListView::ListMode : QListView::IconMode);
    if (s->st1 == 0) {
      left_.ListView1->setIconSize(QSize(32, 32));
      left_.ListView1->setGridSize(QSize(76, 64));
      left_.ListView1->setWordWrap(true);
    }

    settingsCommand_->UpdateReminderIcon();
  } catch (const std::exception& e) {
    qWarning() << "preparing the window:" << e.what();
  }
}

void TfrmMain::ApplyStartGeometry(const settings::Settings& s) {
  opensMaximized_ = settings::OpensMaximized(s.mainwidth, s.mainheight);
  if (!opensMaximized_) {
    move(s.mainleft, s.maintop);
    resize(s.mainwidth, s.mainheight);
  } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    setGeometry(screen->availableGeometry());
  }
  LayOutChildren();

  if (s.p5height > 0) {
    const QList<int> sizes = left_.Splitter2->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    left_.Splitter2->setSizes({std::max(0, total - s.p5height), s.p5height});
  }
  if (s.p2width > 0) {
    const QList<int> sizes = left_.Splitter1->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    left_.Splitter1->setSizes({s.p2width, std::max(0, total - s.p2width)});
  }
  LayOutChildren();
}

void TfrmMain::LayOutChildren() {
  // A window that was never shown places its children only when it first
  // shows; until then they keep their initial sizes. Place them now.
  if (isVisible()) return;
  for (QWidget* holder : {static_cast<QWidget*>(this), centralWidget()}) {
    holder->layout()->invalidate();
    holder->layout()->activate();
  }
  for (QSplitter* splitter : {left_.Splitter1, left_.Splitter2})
    splitter->refresh();
  for (QWidget* column : {left_.Panel2, browserColumn_.Panel3}) {
    column->layout()->invalidate();
    column->layout()->activate();
  }
}

void TfrmMain::EnableEntryTimers() {
  timers_.tmr1->start();
  timers_.tmr2->start();
  timers_.tmr5->start();
}

// ---- Pages ----

int TfrmMain::BrowserWidth() const {
  return browserColumn_.browser->Widget()->width();
}

void TfrmMain::ShowPageFile(const std::string& path) {
  browserColumn_.browser->Navigate(FromStd(path));
}

void TfrmMain::ProcessPendingMessages() {
  QCoreApplication::processEvents();
}

// ---- Navigation ----

void TfrmMain::HandleNewWindow(const QString& address) {
  // The browser never opens the window; the navigator says what the address means.
  receivedLinks_ << address;
  navigator_->HandleNewWindow(ToStd(address));
}

void TfrmMain::RefreshCurrentView(bool* cancel) {
  // An outside page or a snapshot reloads itself; every other view is rebuilt.
  *cancel = !navigator_->RefreshCurrentView();
}

void TfrmMain::btn2Click() {
  ApplyWindowChanges(navigator_->ShowMyNews());
}

void TfrmMain::N16Click() {
  toolBar_.btn2->trigger();
}

void TfrmMain::btnTryClick() {
  browserColumn_.browser->Refresh();
}

// ---- Toolbar, help, tray ----

void TfrmMain::N30Click() {
  toolBar_.Panel1->setVisible(true);
  menus_.N30->setChecked(true);
  menus_.N31->setChecked(false);
}

void TfrmMain::N31Click() {
  toolBar_.Panel1->setVisible(false);
  menus_.N31->setChecked(true);
  menus_.N30->setChecked(false);
}

void TfrmMain::N69Click() {
  // The shipped help page is our own and opens in the built-in browser
  // window; a help file of the old format needs the desktop's viewer.
  const QString page = appDir_ + kShippedHelpFile;
  if (QFileInfo::exists(page)) {
    OpenInBuiltInBrowser(QUrl::fromLocalFile(page).toString());
    return;
  }
  if (const QString old = appDir_ + kHelpFile; QFileInfo::exists(old)) {
    if (linkOpener_)
      linkOpener_(QString(), QUrl::fromLocalFile(old).toString());
    else
      QDesktopServices::openUrl(QUrl::fromLocalFile(old));
    return;
  }
  prompts_.Inform(QStringLiteral("帮助文件:") + page + QStringLiteral("不存在!"));
}

void TfrmMain::OpenInBuiltInBrowser(const QString& address) {
  Tfrmbrowser* window = Tfrmbrowser::Existing();
  if (!window) {
    window = Tfrmbrowser::Create([this] { return db_.get(); }, settings_, prompts_, this);
    window->SetFavouritesVisible(false);
    window->ShowWindow();
  } else {
    window->show();
    if (window->isMinimized()) window->showNormal();
  }
  window->BrowserNavigate(address);
}

void TfrmMain::N112Click() {
  // Restoring from the tray does not re-apply the start-up zoom; a window
  // that was maximized when it left comes back maximized.
  if (restoreMaximized_)
    showMaximized();
  else
    showNormal();
  raise();
  activateWindow();
}

void TfrmMain::N113Click() {
  close();
}

void TfrmMain::SendToTray() {
  tray_.CoolTrayIcon1->setToolTip(windowTitle());
  tray_.CoolTrayIcon1->show();
  hide();
}

// ---- Events ----

void TfrmMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The icon stands for the window while it is in the tray, however it
  // comes back (the menu, a reminder line).
  tray_.CoolTrayIcon1->hide();
  ShowPendingCheckReport();
  if (firstShowDone_) return;
  firstShowDone_ = true;
  browserColumn_.browser->SetZoom(settings::ZoomPercentFromText(ToStd(zoomText_)));
}

void TfrmMain::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  FormResize();
}

void TfrmMain::FormResize() {
  ApplyStatusPanelWidths();
  searchPanel_->ApplyLayout(BrowserWidth());
}

void TfrmMain::ApplyStatusPanelWidths() {
  const std::array<int, 5> widths = settings::StatusPanelWidths(status_.StatusBar1->width());
  int left = 0;
  for (std::size_t i = 0; i < widths.size(); ++i) {
    status_.panels[i]->setGeometry(left, 0, widths[i], status_.StatusBar1->height());
    left += widths[i];
  }
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
  // A zoom key released while another window had the focus never reaches us.
  if (watched == this && event->type() == QEvent::WindowDeactivate) zoomKeyHeld_ = false;
  if (watched == status_.StatusBar1 && event->type() == QEvent::Resize) ApplyStatusPanelWidths();
  if (NavigationEvent(watched, event)) return true;
  return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange && isMinimized()) {
    const Qt::WindowStates before = static_cast<QWindowStateChangeEvent*>(event)->oldState();
    if (!(before & Qt::WindowMinimized)) restoreMaximized_ = (before | windowState()) & Qt::WindowMaximized;
  }
  // Minimized, the window lives in the tray, where there is one.
  if (event->type() == QEvent::WindowStateChange && isMinimized() && QSystemTrayIcon::isSystemTrayAvailable())
    QTimer::singleShot(0, this, &TfrmMain::SendToTray);
}

// ---- Closing ----

void TfrmMain::WriteZoomToIni() {
  settings::WriteIniValue(ToStd(appDir_) + settings::kIniFile, "sys", "zoom",
                          std::to_string(browserColumn_.browser->Zoom()));
}

bool TfrmMain::SaveWindowGeometry() {
  if (!db_) return true; // nothing to save into
  settings::MainWindowGeometry geometry;
  geometry.maximized = isMaximized();
  geometry.left = x();
  geometry.top = y();
  geometry.width = width();
  geometry.height = height();
  geometry.panel5Height = left_.Panel5->height();
  geometry.panel2Width = left_.Panel2->width();
  try {
    settings::SaveMainWindowGeometry(*db_, geometry);
    return true;
  } catch (const std::exception& e) {
    qWarning() << "saving the window geometry:" << e.what();
    return false;
  }
}

void TfrmMain::closeEvent(QCloseEvent* event) {
  if (endingNow_) {
    event->accept();
    return;
  }
  WriteZoomToIni();
  if (!prompts_.AskOkCancel(kExitQuestion, kExitCaption) || !SaveWindowGeometry()) {
    // Cancelled, or the geometry could not be stored: the window stays open.
    event->ignore();
    return;
  }
  event->accept();
  KillOwnProcess();
}

void TfrmMain::ToolButton11Click() {
  WriteZoomToIni();
  if (!prompts_.AskOkCancel(kExitQuestion, kExitCaption)) return;
  KillOwnProcess(); // leaving by the command keeps the stored geometry
}

// The built-in browser window opened on the favourites.
void TfrmMain::ToolButton4Click() {
  if (db_) Tfrmbrowser::ShowFavourites([this] { return db_.get(); }, settings_, prompts_, this);
}

void TfrmMain::N53Click() {
  toolBar_.ToolButton11->trigger();
}

void TfrmMain::KillOwnProcess() {
  endingNow_ = true;
  tray_.CoolTrayIcon1->hide();
  // Every line stops between two entries, so no write is cut in half.
  monitors_->SwitchOff();
  lines_->StopAll();
  if (endProgram_)
    endProgram_();
  else
    QCoreApplication::exit(0);
}

// ---- Timers ----

void TfrmMain::tmr1Timer() {
  timers_.tmr1->stop();
  // Collection never starts without a database.
  if (!db_) return;
  lines_->StartAll();
}

void TfrmMain::tmr2Timer() {
  reminders_->Tick();
}

void TfrmMain::tmr3Timer() {
  QCoreApplication::processEvents();
  tmr1Timer();
}

void TfrmMain::tmr5Timer() {
  malloc_trim(0);
}

} // namespace lanshan::gui

// TfrmMain's side of navigation: the navigator and its host, the browser's
// pop-up menu, the paging and zoom panels, the history tree, the
// search panel and the trees' double-clicks. What each gesture means is the
// navigator's.
#include "core/catalog/keywords.h"
#include "core/catalog/subscription_tree.h"
#include "core/pages/context_menu.h"
#include "core/pages/paging.h"
#include "gui/app/main_window.h"
#include "gui/app/search_panel.h"
#include "gui/browser/browser_window.h"
#include "gui/catalog/keyword_tree_icons.h"
#include "gui/pages/browser.h"
#include "gui/pages/default_browser.h"
#include "gui/widgets/artwork.h"
#include "gui/widgets/user_prompts.h"
#include "gui/widgets/widget_helpers.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QDebug>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUrl>
#include <QWheelEvent>

#include <functional>
#include <string_view>
#include <utility>

namespace lanshan::gui {

namespace {

constexpr int kZoomStep = 5;

// The browser's pop-up menu; an entry without a name is a separator.
struct PageMenuEntry {
  const char* name = nullptr;
  const char* caption = nullptr;
  QAction* PageMenuItems::*slot = nullptr;
  bool visible = true;
};

const PageMenuEntry kPageMenu[] = {
    {"N102", "内部浏览器打开&", &PageMenuItems::N102},
    {"N103", "默认浏览器打开&", &PageMenuItems::N103},
    {"N115", "指定浏览器打开&", &PageMenuItems::N115},
    {},
    {"N80", "刷新&", &PageMenuItems::N80},
    {"N87", "后退&", &PageMenuItems::N87},
    {"N88", "前进&", &PageMenuItems::N88},
    {},
    {"N85", "显示翻页导航&", &PageMenuItems::N85},
    {"N86", "隐藏翻页导航&", &PageMenuItems::N86},
    {},
    {"N91", "按栏目混排&", &PageMenuItems::N91},
    {"N92", "按关键字分组&", &PageMenuItems::N92},
    {},
    {"N70", "切换到微博页面&", &PageMenuItems::N70},
    {"N71", "切换到新闻页面&", &PageMenuItems::N71},
    {"N100", "切换为论坛风格&", &PageMenuItems::N100},
    {"N101", "切换为门户网站风格&", &PageMenuItems::N101},
    {},
    {"N104", "调整显示比例&", &PageMenuItems::N104},
    {"N72", "全选&", &PageMenuItems::N72},
    {"N73", "复制&", &PageMenuItems::N73},
    {},
    // The reminder commands of `pm2`, each of these clicking its twin there;
    // the two style switches are hidden here by design.
    {"N74", "打开新消息窗口&", &PageMenuItems::N74},
    {"N75", "关闭提醒功能&", &PageMenuItems::N75},
    {"N76", "打开提醒功能&", &PageMenuItems::N76},
    {"N77", "切换为弹窗提醒&", &PageMenuItems::N77, false},
    {"N78", "切换为声音提醒&", &PageMenuItems::N78, false},
};

// The item the menu's rules call `name`; null for one this menu does not have.
QAction* PageMenuItem(const PageMenuItems& items, std::string_view name) {
  for (const PageMenuEntry& entry : kPageMenu)
    if (entry.name && name == entry.name) return items.*entry.slot;
  return nullptr;
}

} // namespace

// ---- Set-up ----

void TfrmMain::BuildNavigation() {
  builders_ = std::make_unique<pages::EnvironmentBuilders>(
      [this](const std::function<void(pages::PageEnvironment&)>& build) { WithEnvironment(build); },
      [this](const pages::PanelChanges& changes) { ApplyPanelChanges(changes); });
  host_ = std::make_unique<MainNavigatorHost>(MainNavigatorHost::Parts{.column = browserColumn_,
                                                                       .db = db_,
                                                                       .settings = settings_,
                                                                       .prompts = prompts_,
                                                                       .window = this,
                                                                       .linkOpener = linkOpener_});
  navigator_ =
      std::make_unique<pages::Navigator>(view_, *builders_, *host_, [this] { return settings_.Current(); });
  snapshots_ = std::make_unique<pages::SnapshotHistory>(view_, ToStd(appDir_));

  searchPanel_ = new SearchPanel(browserColumn_.Panel7);
  connect(searchPanel_->BitBtn1, &QPushButton::clicked, this, &TfrmMain::RunSearch);
  connect(searchPanel_->BitBtn2, &QPushButton::clicked, this, &TfrmMain::CancelSearch);
  toolBar_.chk1->setEnabled(true);
  connect(toolBar_.chk1, &QCheckBox::toggled, browserColumn_.Panel7, &QWidget::setVisible);
  connect(left_.pgc1, &QTabWidget::currentChanged, this, [this](int tab) {
    const int scope = pages::ScopeForTreeTab(tab, view_.weiboMode);
    if (scope >= 0) searchPanel_->SetScope(scope);
  });
  connect(left_.Splitter1, &QSplitter::splitterMoved, this,
          [this] { searchPanel_->ApplyLayout(BrowserWidth()); });

  BuildPagingPanel();
  BuildContextMenu();

  connect(left_.TreeView1, &QTreeWidget::itemDoubleClicked, this, &TfrmMain::TreeView1DblClick);
  connect(left_.TreeView2, &QTreeWidget::itemDoubleClicked, this, &TfrmMain::TreeView2DblClick);
  connect(left_.TreeView3, &QTreeWidget::itemDoubleClicked, this, &TfrmMain::TreeView3DblClick);
  for (QTreeWidget* tree : {left_.TreeView1, left_.TreeView2}) {
    // A click on a node with children opens or closes it.
    connect(tree, &QTreeWidget::itemClicked, this,
            [](QTreeWidgetItem* item) { item->setExpanded(!item->isExpanded()); });
    tree->setExpandsOnDoubleClick(false);
  }
  left_.TreeView3->setMouseTracking(true);

  for (QAction* command : {toolBar_.btn7, toolBar_.ToolButton13, menus_.N20})
    command->setEnabled(true);
  connect(toolBar_.btn7, &QAction::triggered, this,
          [this] { ApplyWindowChanges(navigator_->ShowWeiboTopics()); });
  connect(menus_.N20, &QAction::triggered, toolBar_.btn7, &QAction::trigger);
  connect(toolBar_.ToolButton13, &QAction::triggered, this,
          [this] { ApplyWindowChanges(navigator_->ShowSubscriptions()); });

  // Z or F11 held down turns the wheel over the browser into zoom; the same
  // filter sees presses on the floating panels and the search switch.
  qApp->installEventFilter(this);
}

void TfrmMain::BuildPagingPanel() {
  const std::pair<QPushButton * MainBrowserColumn::*, void (pages::Navigator::*)()> buttons[] = {
      {&MainBrowserColumn::SpeedButton2, &pages::Navigator::FirstPage},
      {&MainBrowserColumn::SpeedButton3, &pages::Navigator::PriorPage},
      {&MainBrowserColumn::SpeedButton4, &pages::Navigator::NextPage},
      {&MainBrowserColumn::SpeedButton6, &pages::Navigator::LastPage},
  };
  for (const auto& [button, step] : buttons)
    connect(browserColumn_.*button, &QPushButton::clicked, this,
            [this, step] { (navigator_.get()->*step)(); });
  // Presses on Label8 and Label9 reach the window through its application-wide event filter.
}

void TfrmMain::BuildContextMenu() {
  PageMenuItems& items = browserColumn_.pMenuItems;
  for (const PageMenuEntry& entry : kPageMenu) {
    if (!entry.name) {
      browserColumn_.pMenu->addSeparator();
      continue;
    }
    QAction* action = AddNamedAction(browserColumn_.pMenu, entry.name, QString::fromUtf8(entry.caption));
    action->setVisible(entry.visible);
    items.*entry.slot = action;
  }
  // The reminder items are the reminder commands' to connect.
  const std::pair<QAction * PageMenuItems::*, std::function<void()>> handlers[] = {
      {&PageMenuItems::N102, [this] { navigator_->OpenInBrowserWindow(menuLink_); }},
      {&PageMenuItems::N103, [this] { navigator_->OpenInDefaultBrowser(menuLink_); }},
      {&PageMenuItems::N115, [this] { navigator_->OpenInChosenBrowser(menuLink_); }},
      {&PageMenuItems::N80, [this] { browserColumn_.browser->Refresh(); }},
      {&PageMenuItems::N87, [this] { navigator_->Back(); }},
      {&PageMenuItems::N88, [this] { navigator_->Forward(); }},
      {&PageMenuItems::N85, [this] { navigator_->ShowPagingPanel(); }},
      {&PageMenuItems::N86, [this] { navigator_->HidePagingPanel(); }},
      {&PageMenuItems::N91, [this] { navigator_->MixCategoryLayout(); }},
      {&PageMenuItems::N92, [this] { navigator_->GroupCategoryByKeyword(); }},
      {&PageMenuItems::N70, [this] { ApplyWindowChanges(navigator_->SwitchToWeibo()); }},
      {&PageMenuItems::N71, [this] { ApplyWindowChanges(navigator_->SwitchToNews()); }},
      {&PageMenuItems::N100, [this] { navigator_->SwitchToForumStyle(); }},
      {&PageMenuItems::N101, [this] { navigator_->SwitchToPortalStyle(); }},
      {&PageMenuItems::N104, [this] { ShowZoomPanel(); }},
      {&PageMenuItems::N72, [this] { browserColumn_.browser->SelectAll(); }},
      {&PageMenuItems::N73, [this] { browserColumn_.browser->Copy(); }},
  };
  for (const auto& [slot, handler] : handlers)
    connect(items.*slot, &QAction::triggered, this, handler);
  connect(browserColumn_.browser, &Browser::contextMenuRequested, this, &TfrmMain::ShowContextMenu);
}

// ---- The pop-up menu ----

void TfrmMain::ShowContextMenu(const QPoint& at) {
  menuLink_ = view_.hoverLink;
  const pages::ContextMenuState state =
      pages::MenuRules(view_, *settings_.Current(), browserColumn_.navigate->isVisible(),
                       ToStd(browserColumn_.browser->LocationAddress()), menuLink_);
  for (const auto& [name, rule] : state.Items()) {
    QAction* action = PageMenuItem(browserColumn_.pMenuItems, name);
    if (!action) continue;
    if (rule.visible) action->setVisible(*rule.visible);
    if (rule.enabled) action->setEnabled(*rule.enabled);
  }
  browserColumn_.pMenu->popup(at);
}

// ---- Reminder lines ----

void TfrmMain::OpenReminderLine(const notify::ReminderLine& line) {
  using Page = pages::Navigator::UnreadPage;
  switch (notify::TargetOfLine(line.text)) {
  case notify::ReminderTarget::KeywordNews:
    navigator_->OpenUnreadItems(Page::KeywordNews, line.caption);
    break;
  case notify::ReminderTarget::SubscriptionCategory:
    navigator_->OpenUnreadItems(Page::SubscriptionCategory, line.caption);
    break;
  case notify::ReminderTarget::WeiboKeyword:
    navigator_->OpenUnreadItems(Page::WeiboKeyword, line.caption);
    break;
  }
}

// ---- Pages ----

void TfrmMain::WithEnvironment(const std::function<void(pages::PageEnvironment&)>& build) {
  if (!db_) throw std::runtime_error("没有数据库连接");
  const settings::SettingsSnapshot s = settings_.Current();
  pages::PageEnvironment env{.db = *db_,
                             .settings = *s,
                             .view = view_,
                             .display = *this,
                             .appDir = ToStd(appDir_),
                             .now = std::chrono::system_clock::now(),
                             .topStrip = topStrip_};
  build(env);
}

void TfrmMain::ApplyPanelChanges(const pages::PanelChanges& changes) {
  if (changes.showSearchSwitch) toolBar_.Panel8->setVisible(true);
  if (changes.searchPanelFollowsCheckBox) browserColumn_.Panel7->setVisible(toolBar_.chk1->isChecked());
  if (changes.hideNavigator) browserColumn_.navigate->hide();
  if (changes.setPageLabel) host_->SetPageLabel(pages::PageLabel(view_.pageNo, view_.pageCount));
}

void TfrmMain::ApplyWindowChanges(const pages::WindowChanges& changes) {
  if (changes.treeTab) left_.pgc1->setCurrentIndex(*changes.treeTab);
  if (changes.scope) searchPanel_->SetScope(*changes.scope);
  if (changes.showSearchToggle)
    ApplyPanelChanges({.showSearchSwitch = true, .searchPanelFollowsCheckBox = true});
}

void TfrmMain::BuildPortalPage() {
  if (!db_) return;
  try {
    builders_->Portal();
  } catch (const std::exception& e) {
    host_->BuildFailed(e.what());
  }
}

void TfrmMain::SaveSnapshot(const std::vector<std::string>& lines) {
  if (snapshots_->Save(lines, std::chrono::system_clock::now())) ShowSnapshotNodes();
}

void TfrmMain::ShowSnapshotNodes() {
  static const QIcon historyIcon = GlyphIcon(QStringLiteral("史"), QColor(0x5f, 0x6b, 0x75), 16);
  left_.TreeView3->clear();
  for (const pages::SnapshotNode& node : snapshots_->Nodes()) {
    auto* item = new QTreeWidgetItem(left_.TreeView3, {FromStd(node.label)});
    item->setIcon(0, historyIcon);
    item->setToolTip(0, FromStd(node.label));
    item->setData(0, Qt::UserRole, node.number);
  }
}

void TfrmMain::TreeView3DblClick(QTreeWidgetItem* item) {
  if (!item) return;
  snapshots_->Open(item->data(0, Qt::UserRole).toInt(), std::chrono::system_clock::now(), *host_);
}

void TfrmMain::TreeView1DblClick(QTreeWidgetItem* item) {
  if (!item) return;
  const bool category = item->parent() == nullptr;
  navigator_->OpenKeywordTreeNode(category, ToStd(item->text(0)));
}

void TfrmMain::TreeView2DblClick(QTreeWidgetItem* item) {
  if (!item) return;
  navigator_->OpenSubscriptionTreeNode(item->parent() == nullptr, ToStd(item->text(0)));
}

void TfrmMain::LoadKeywordTree(const QString& expand) {
  left_.TreeView1->setUpdatesEnabled(false);
  left_.TreeView1->clear();
  const catalog::KeywordTree tree = catalog::LoadKeywordTree(*db_);
  for (const auto& category : tree.categories) {
    auto* node = new QTreeWidgetItem(left_.TreeView1, {FromStd(category.name)});
    node->setData(0, Qt::UserRole, QVariant::fromValue<qlonglong>(category.clsid));
    for (const auto& keyword : category.keywords) {
      auto* child = new QTreeWidgetItem(node, {FromStd(keyword.text)});
      child->setIcon(0, KeywordTreeImage(3));
      child->setData(0, Qt::UserRole, QVariant::fromValue<qlonglong>(keyword.id));
    }
    if (!expand.isEmpty() && node->text(0) == expand) node->setExpanded(true);
    ShowCategoryImage(node);
  }
  left_.TreeView1->setUpdatesEnabled(true);
  if (!tree.error.empty()) prompts_.Inform(FromStd(tree.error));
}

void TfrmMain::LoadSubscriptionTree(const QString& expand) {
  static const QIcon categoryIcon = GlyphIcon(QStringLiteral("订"), QColor(0x1b, 0x8a, 0x7e), 16);
  static const QIcon pageIcon = GlyphIcon(QStringLiteral("页"), QColor(0x2f, 0x7f, 0xb8), 16);
  left_.TreeView2->setUpdatesEnabled(false);
  left_.TreeView2->clear();
  const catalog::SubscriptionTree tree = catalog::LoadSubscriptionTree(*db_);
  for (const auto& category : tree.categories) {
    auto* node = new QTreeWidgetItem(left_.TreeView2, {FromStd(category.name)});
    node->setIcon(0, categoryIcon);
    node->setData(0, Qt::UserRole, QVariant::fromValue<qlonglong>(category.id));
    for (const auto& page : category.pages) {
      auto* child = new QTreeWidgetItem(node, {FromStd(page.name)});
      child->setIcon(0, pageIcon);
      child->setData(0, Qt::UserRole, QVariant::fromValue<qlonglong>(page.id));
    }
    if (!expand.isEmpty() && node->text(0) == expand) node->setExpanded(true);
  }
  left_.TreeView2->setUpdatesEnabled(true);
  if (!tree.error.empty()) prompts_.Inform(FromStd(tree.error));
}

// ---- Search panel ----

void TfrmMain::RunSearch() {
  searchPanel_->BitBtn1->setEnabled(false);
  const pages::SearchOutcome outcome = navigator_->RunSearch(searchPanel_->Request());
  searchPanel_->SetTexts(outcome.titleWordsText, outcome.sourceText);
  searchPanel_->BitBtn1->setEnabled(true);
}

void TfrmMain::CancelSearch() {
  searchPanel_->BitBtn2->setEnabled(false);
  navigator_->CancelSearch();
  searchPanel_->BitBtn2->setEnabled(true);
}

void TfrmMain::ShowOutsidePage(const std::string& address) {
  host_->NavigateBrowser(address);
  view_.historyCursor = -1;
  view_.viewKind = pages::ViewState::Outside;
  view_.subject.clear();
  toolBar_.Panel8->hide();
  browserColumn_.Panel7->hide();
  browserColumn_.navigate->hide();
  navigator_->AddHistoryEntry(address);
}

// ---- Zoom ----

void TfrmMain::ShowZoomPanel() {
  browserColumn_.SpinEdit1->setValue(browserColumn_.browser->Zoom());
  browserColumn_.Panel13->adjustSize();
  browserColumn_.Panel13->move(browserColumn_.Panel3->mapFromGlobal(QCursor::pos()));
  browserColumn_.Panel13->show();
  browserColumn_.Panel13->raise();
}

void TfrmMain::ChangeZoomBy(int step) {
  browserColumn_.browser->SetZoom(browserColumn_.browser->Zoom() + step);
  if (browserColumn_.Panel13->isVisible()) browserColumn_.SpinEdit1->setValue(browserColumn_.browser->Zoom());
}

// ---- Events ----

bool TfrmMain::NavigationEvent(QObject* watched, QEvent* event) {
  switch (event->type()) {
  case QEvent::KeyPress:
  case QEvent::KeyRelease: {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!key->isAutoRepeat() && (key->key() == Qt::Key_Z || key->key() == Qt::Key_F11))
      zoomKeyHeld_ = event->type() == QEvent::KeyPress;
    return false;
  }
  case QEvent::Wheel: {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!zoomKeyHeld_ || !widget || !browserColumn_.browser->Widget()->isAncestorOf(widget)) return false;
    const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
    if (delta != 0) ChangeZoomBy(delta > 0 ? kZoomStep : -kZoomStep);
    return true;
  }
  case QEvent::Resize:
    if (watched == browserColumn_.Panel3 && browserColumn_.navigate->isVisible()) host_->PlacePagingPanel();
    return false;
  case QEvent::MouseButtonPress: {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (watched == browserColumn_.Label9) {
      navigator_->HidePagingPanel();
      return true;
    }
    if (auto* label = qobject_cast<QLabel*>(watched); label && label->parentWidget() == toolBar_.Panel8) {
      toolBar_.chk1->toggle();
      return true;
    }
    // The paging and zoom panels follow the mouse while a button is down.
    QWidget* panel = watched == browserColumn_.Panel13 ? browserColumn_.Panel13 : browserColumn_.navigate;
    if (watched == browserColumn_.navigate || watched == browserColumn_.Panel13 ||
        watched == browserColumn_.Label8) {
      dragged_ = panel;
      dragOffset_ = panel->mapFromGlobal(mouse->globalPosition().toPoint());
      return true;
    }
    return false;
  }
  case QEvent::MouseMove:
    if (dragged_ && (watched == dragged_ || watched->parent() == dragged_)) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      dragged_->move(browserColumn_.Panel3->mapFromGlobal(mouse->globalPosition().toPoint()) - dragOffset_);
      return true;
    }
    return false;
  case QEvent::MouseButtonRelease:
    dragged_ = nullptr;
    return false;
  default:
    return false;
  }
}

} // namespace lanshan::gui

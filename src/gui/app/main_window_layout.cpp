// TfrmMain's composition: toolbar, left column, browser column, status bar,
// menus, tray icon and timers. Behaviour lives in main_window.cpp.
#include "gui/app/main_window.h"
#include "gui/pages/browser.h"
#include "gui/pages/web_engine_browser.h"
#include "gui/widgets/artwork.h"
#include "gui/widgets/widget_helpers.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QSplitter>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <span>
#include <utility>

namespace lanshan::gui {

namespace {

// Every panel-like frame is built here so that all of them share the styled-panel frame shape; the
// frame is owned by parent, and Named gives it its object name.
QFrame* Panel(QWidget* parent, const char* name) {
  auto* frame = Named(new QFrame(parent), name);
  frame->setFrameShape(QFrame::StyledPanel);
  return frame;
}

// Flat push buttons play the design's speed and bit buttons: they draw no raised bevel until
// pressed, and the caption is their only content.
QPushButton* FlatButton(QWidget* parent, const char* name, const QString& caption) {
  auto* button = Named(new QPushButton(caption, parent), name);
  button->setFlat(true);
  return button;
}

// The logs are read-only, with text on black; textColour is spliced into the style sheet as given,
// so "yellow" yields "background: black; color: yellow;".
QPlainTextEdit* Memo(QWidget* parent, const char* name, const char* textColour) {
  auto* memo = Named(new QPlainTextEdit(parent), name);
  memo->setReadOnly(true);
  memo->setStyleSheet(QStringLiteral("background: black; color: %1;").arg(QLatin1String(textColour)));
  return memo;
}

// The paging panel `navigate`: a title with its close label, the four page
// buttons and the page label.
void PagingPanel(QWidget* parent, MainBrowserColumn& column) {
  // Each row pairs an object name and a caption with a pointer to the MainBrowserColumn field that
  // receives the button. The loop below creates and stores each button in one step, and the rows'
  // order is the buttons' left-to-right order.
  static const struct {
    const char* name;
    const char* caption;
    QPushButton* MainBrowserColumn::*slot;
  } kButtons[] = {{"SpeedButton2", "首　页", &MainBrowserColumn::SpeedButton2},
                  {"SpeedButton3", "上一页", &MainBrowserColumn::SpeedButton3},
                  {"SpeedButton4", "下一页", &MainBrowserColumn::SpeedButton4},
                  {"SpeedButton6", "尾    页", &MainBrowserColumn::SpeedButton6}};
  // navigate is stored in column first, so every child below can be parented to it.
  QFrame* panel = column.navigate = Panel(parent, "navigate");
  auto* grid = new QVBoxLayout(panel);
  auto* title = new QHBoxLayout;
  column.Label8 = Named(new QLabel(QStringLiteral("导    航"), panel), "Label8");
  column.Label9 = Named(new QLabel(QStringLiteral("X"), panel), "Label9");
  // The stretch of 1 on the title pushes the close label Label9 to the right edge of the row.
  title->addWidget(column.Label8, 1);
  title->addWidget(column.Label9);
  grid->addLayout(title);
  auto* buttons = new QHBoxLayout;
  // The assignment through the member pointer both fills the field and yields the button for
  // addWidget; the first row, for example, writes column.SpeedButton2.
  for (const auto& [name, caption, slot] : kButtons)
    buttons->addWidget(column.*slot = FlatButton(panel, name, QString::fromUtf8(caption)));
  grid->addLayout(buttons);
  // Label10 starts with no text and sits centred under the four buttons.
  column.Label10 = Named(new QLabel(panel), "Label10");
  grid->addWidget(column.Label10, 0, Qt::AlignHCenter);
  // The panel floats over the browser and is never added to panel3's layout, so it gets no size
  // from a layout; adjustSize fixes it at its size hint. It stays hidden until the window shows
  // it.
  panel->adjustSize();
  panel->hide();
}

// The main collectors' monitor `Panel11`: a strip to start, choose and close,
// and one log per line.
MainMonitorPanel MainCollectorMonitor(QWidget* parent) {
  // The two line names serve twice: as the ComboBox4 choices and as the tab titles. Combo index i
  // and tab i therefore name the same line.
  const QStringList lines = {QStringLiteral("主采集一线"), QStringLiteral("主采集二线")};
  // The struct holds only pointers and is returned by value; the widgets live on as children of
  // parent.
  MainMonitorPanel monitor;
  QFrame* panel = monitor.Panel11 = Panel(parent, "Panel11");
  // The monitor floats outside any layout, so its starting size has to be set by hand.
  panel->resize(560, 360);
  // The #Panel11 selector matches this frame by object name only, so the child frame Panel12 and
  // the logs do not pick up the maroon background.
  panel->setStyleSheet(QStringLiteral("QFrame#Panel11 { background: maroon; }"));
  auto* box = new QVBoxLayout(panel);
  // Panel12 is both stored and parented inside Panel11; it is the strip that is dragged to move
  // the monitor.
  QFrame* strip = Panel(panel, "Panel12");
  monitor.Panel12 = strip;
  auto* stripRow = new QHBoxLayout(strip);
  auto* caption = new QLabel(QStringLiteral("主采集程序监测"), strip);
  caption->setStyleSheet(QStringLiteral("color: white;"));
  stripRow->addWidget(caption, 1);
  stripRow->addWidget(monitor.BitBtn3 = FlatButton(strip, "BitBtn3", QStringLiteral("开始监测")));
  monitor.ComboBox4 = Named(new QComboBox(strip), "ComboBox4");
  monitor.ComboBox4->addItems(lines);
  stripRow->addWidget(monitor.ComboBox4);
  stripRow->addWidget(monitor.SpeedButton5 = FlatButton(strip, "SpeedButton5", QStringLiteral("X")));
  box->addWidget(strip);
  monitor.pages = new QTabWidget(panel);
  // Memo2 shows the first line in yellow and Memo3 the second in white, matching lines[0] and
  // lines[1].
  monitor.pages->addTab(monitor.Memo2 = Memo(monitor.pages, "Memo2", "yellow"), lines[0]);
  monitor.pages->addTab(monitor.Memo3 = Memo(monitor.pages, "Memo3", "white"), lines[1]);
  box->addWidget(monitor.pages, 1);
  panel->hide();
  return monitor;
}

// The custom sources' monitor `Panel10`.
SourceMonitorPanel SourceCollectorMonitor(QWidget* parent) {
  // The source monitor follows the same pattern as the main one, but it is smaller, has no line
  // choice and keeps a single white log.
  SourceMonitorPanel monitor;
  QFrame* panel = monitor.Panel10 = Panel(parent, "Panel10");
  panel->resize(385, 305);
  auto* box = new QVBoxLayout(panel);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("自定义信息源网站采集进度："), panel), 1);
  top->addWidget(monitor.Button1 = FlatButton(panel, "Button1", QStringLiteral("开始监测")));
  top->addWidget(monitor.SpeedButton1 = FlatButton(panel, "SpeedButton1", QStringLiteral("X")));
  box->addLayout(top);
  box->addWidget(monitor.Memo1 = Memo(panel, "Memo1", "white"), 1);
  panel->hide();
  return monitor;
}

namespace toolbar {

// The glyph colours are shared by group: stock-market commands use kRed, and the category and
// keyword managers use kPurple.
constexpr QRgb kBlue = qRgb(0x2f, 0x7f, 0xb8), kOrange = qRgb(0xe0, 0x7b, 0x1a),
               kTeal = qRgb(0x1b, 0x8a, 0x7e), kGreen = qRgb(0x3c, 0x9a, 0x3c), kRed = qRgb(0xc0, 0x39, 0x2b),
               kPurple = qRgb(0x7d, 0x4b, 0xa8), kBrown = qRgb(0x8e, 0x6b, 0x3a),
               kGrey = qRgb(0x5f, 0x6b, 0x75);

// A button, or a separator when it has no glyph.
struct Design {
  // The name is given even to separators, so every toolbar entry carries an object name.
  const char* name;
  const char* caption = nullptr;
  const char* hint = nullptr;
  const char* glyph = nullptr;
  // The colour is only read when a glyph exists, so 0 is harmless for separators.
  QRgb colour = 0;
  // A null slot means the entry is not kept in MainToolBar, as with the separators "ToolButton9"
  // and "btn6".
  QAction* MainToolBar::*slot = nullptr;
  bool built = false;  // commands of windows that do not exist yet cannot be chosen
  bool hidden = false; // shown by the settings, or never
  // A null handler leaves the action unconnected here.
  void (TfrmMain::*handler)() = nullptr;
};

// Stock-market commands start hidden; the settings show them.
const Design kButtons[] = {
    {"btn2", "  我的新闻  ", "列出所有关键词的最新新闻和网页", "新", kBlue, &MainToolBar::btn2, true, false,
     &TfrmMain::btn2Click},
    {"btn7", "  微博话题  ", "列出所有关键词的最新微博", "微", kOrange, &MainToolBar::btn7},
    {"ToolButton13", "我的订阅", "", "订", kTeal, &MainToolBar::ToolButton13},
    {"btn10", " 关键词分析 ", "分析所有关键词的信息量走势", "析", kPurple, &MainToolBar::btn10, false, true},
    {"ToolButton4", "    收藏夹    ", "查看系统内部浏览器收藏的文章", "藏", kBrown, &MainToolBar::ToolButton4,
     true, true, &TfrmMain::ToolButton4Click},
    {"btnTry", "  刷新页面  ", "刷新当前页面", "刷", kGreen, &MainToolBar::btnTry, true, false,
     &TfrmMain::btnTryClick},
    {"ToolButton9"},
    {"btn4", "  股市行情  ", "在弹出界面中显示股市行情查询界面", "股", kRed, &MainToolBar::btn4, false, true},
    {"ToolButton12", "  交易软件(F1)  ", "打开您指定的股市交易软件", "易", kRed, &MainToolBar::ToolButton12,
     false, true},
    {"ToolButton8", nullptr, nullptr, nullptr, 0, &MainToolBar::ToolButton8, false, true},
    {"ToolButton10", "分类栏目", "管理分类栏目", "类", kPurple, &MainToolBar::ToolButton10},
    {"ToolButton3", " 管理关键词 ", "可以批量管理关键词和分类栏目", "词", kPurple, &MainToolBar::ToolButton3},
    {"ToolButton2", " 管理信息源 ", "自定义网站作为信息源", "源", kBrown, &MainToolBar::ToolButton2},
    {"ToolButton7", "  系统设置  ", "采集、显示等个性化设置", "设", kGrey, &MainToolBar::ToolButton7, true},
    {"btn6"},
    {"ToolButton14", "关闭交易(F12) ", "快速关闭股票交易软件", "停", kRed, &MainToolBar::ToolButton14, false,
     true},
    {"ToolButton11", "  关闭系统  ", "关闭岚杉新闻定制系统", "关", kGrey, &MainToolBar::ToolButton11, true,
     false, &TfrmMain::ToolButton11Click},
};

// AddToolButton expects design.glyph to be non-null; BuildToolBar checks this before calling. The
// icon is the glyph tinted with colour, the hint serves as both tooltip and status tip, and the
// action stays disabled unless built is set.
QAction* AddToolButton(QToolBar* bar, QObject* owner, const Design& design) {
  auto* action = Named(new QAction(GlyphIcon(QString::fromUtf8(design.glyph), QColor::fromRgb(design.colour)),
                                   QString::fromUtf8(design.caption), owner),
                       design.name);
  action->setToolTip(QString::fromUtf8(design.hint));
  action->setStatusTip(QString::fromUtf8(design.hint));
  action->setEnabled(design.built);
  bar->addAction(action);
  // widgetForAction only returns the tool button after addAction has made it, so this order is
  // required. The button takes the action's name, so lookups and style sheets by name reach it
  // too.
  QWidget* button = bar->widgetForAction(action);
  button->setObjectName(QString::fromLatin1(design.name));
  // The 85×52 minimum keeps the text-under-icon buttons of even width whatever their caption.
  button->setMinimumSize(85, 52);
  return action;
}

} // namespace toolbar

namespace menus {

// A command, or a separator when it has no caption.
struct Item {
  // An entry with neither name nor caption ({}) is a plain separator. A name without a caption, as
  // with N34 and N37, makes a named separator whose slot lets it be hidden together with the stock
  // items.
  const char* name = nullptr;
  const char* caption = nullptr;
  bool built = false; // commands of windows that do not exist yet are shown but cannot be chosen
  QAction* MainMenuItems::*slot = nullptr;
};

// Each array's order is the menu's order from top to bottom.
const Item kFile[] = {
    {"N11", "保存页面&", true, &MainMenuItems::N11},
    {"N14", "打印页面&", true, &MainMenuItems::N14},
    {"N27", "刷新页面&", true, &MainMenuItems::N27},
    {},
    {"N12", "导出关键词&", false, &MainMenuItems::N12},
    {"N13", "导入关键词&", false, &MainMenuItems::N13},
    {"N44", "导出常用网址&", false, &MainMenuItems::N44},
    {"N45", "导入常用网址&", false, &MainMenuItems::N45},
    {},
    {"N57", "导出信息源网站&", false, &MainMenuItems::N57},
    {"N58", "导入信息源网站&", false, &MainMenuItems::N58},
    {},
    {"N53", "退出系统&", true, &MainMenuItems::N53},
};

// mySubscriptionsItem has a caption and is built but has no slot, so it ends up enabled yet is
// neither stored nor connected here.
const Item kView[] = {
    {"N16", "我的新闻&", true, &MainMenuItems::N16},
    {"N20", "微博话题&", false, &MainMenuItems::N20},
    {},
    // "My subscriptions" has never had an action of its own.
    {"mySubscriptionsItem", "我的订阅&", true},
    {},
    {"N42", "关键词分析&", false, &MainMenuItems::N42},
    {},
    {"N60", "收藏夹&", true, &MainMenuItems::N60},
    {"N34", nullptr, false, &MainMenuItems::N34},
    {"N17", "股市行情&", false, &MainMenuItems::N17},
    {},
    {"N30", "显示工具栏&", true, &MainMenuItems::N30},
    {"N31", "隐藏工具栏&", true, &MainMenuItems::N31},
};

const Item kTools[] = {
    {"N25", "交易软件&", false, &MainMenuItems::N25},
    {"N26", "关闭交易&", false, &MainMenuItems::N26},
    {"N37", nullptr, false, &MainMenuItems::N37},
    {"N50", "管理信息源&", false, &MainMenuItems::N50},
    {},
    {"N68", "管理分类栏目&", false, &MainMenuItems::N68},
    {"N28", "管理关键词&", false, &MainMenuItems::N28},
    {},
    {"N51", "清除历史数据&", false, &MainMenuItems::N51},
    {},
    {"N106", "订阅栏目设置&", false, &MainMenuItems::N106},
    {"N107", "订阅网页管理&", false, &MainMenuItems::N107},
    {},
    {"N23", "系统设置&", true, &MainMenuItems::N23},
    {},
    {"N90", "监测主采集程序&", false, &MainMenuItems::N90},
    {"N64", "监测自定义信息源采集&", false, &MainMenuItems::N64},
    {},
    {"N66", "引入旧版数据&", false, &MainMenuItems::N66},
};

const Item kHelp[] = {
    {"N69", "帮助文件&", true, &MainMenuItems::N69},
};

// The span lets kBar hold menus whose item arrays differ in length.
struct Menu {
  const char* title;
  std::span<const Item> items;
};

// The order of kBar is the menu bar's order from left to right.
const Menu kBar[] = {
    {" 文件(&F) ", kFile},
    {" 查看(&V) ", kView},
    {" 工具(&T) ", kTools},
    {" 帮助(&H) ", kHelp},
};

} // namespace menus

} // namespace

// FormCreate builds the window in a set order. BuildMenus must follow BuildBrowserColumn and
// BuildToolBar, because it connects to the browser and to ToolButton7. The shortcuts use
// ToolButton12 and ToolButton14, which BuildToolBar fills.
void TfrmMain::FormCreate() {
  setObjectName(QStringLiteral("frmMain"));
  setWindowIcon(ProgramIcon());
  // 1452×883 is the design size; the splitter sizes below are worked out from these numbers.
  resize(1452, 883);

  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  // With no margins and no spacing, the fixed toolbar (65) and status bar (33) heights add up
  // exactly.
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  setCentralWidget(central);

  toolBar_.Panel1 = Named(new QWidget(central), "Panel1");
  toolBar_.Panel1->setFixedHeight(65);
  BuildToolBar(toolBar_.Panel1);
  column->addWidget(toolBar_.Panel1);

  left_.Splitter1 = Named(new QSplitter(Qt::Horizontal, central), "Splitter1");
  left_.Splitter1->setHandleWidth(8);
  // Non-collapsible children, together with the minimum sizes set later, keep both columns on
  // screen.
  left_.Splitter1->setChildrenCollapsible(false);
  left_.Splitter1->setStyleSheet(QStringLiteral("QSplitter#Splitter1::handle { background: #87ceeb; }"));
  left_.Panel2 = Named(new QWidget(left_.Splitter1), "Panel2");
  browserColumn_.Panel3 = Named(new QWidget(left_.Splitter1), "Panel3");
  left_.Splitter1->addWidget(left_.Panel2);
  left_.Splitter1->addWidget(browserColumn_.Panel3);
  // Only the browser column grows or shrinks when the window is resized; the left column keeps its
  // width.
  left_.Splitter1->setStretchFactor(0, 0);
  left_.Splitter1->setStretchFactor(1, 1);
  // The left column gets 178, and the browser column gets 1452 − 178 − 8 = 1266 once the 8 px
  // handle is taken out.
  left_.Splitter1->setSizes({178, 1452 - 178 - 8});
  // Both columns are built only after Panel2 and Panel3 exist, since those are their parents.
  BuildLeftColumn(left_.Panel2);
  BuildBrowserColumn(browserColumn_.Panel3);
  column->addWidget(left_.Splitter1, 1);

  status_.Panel4 = Named(new QWidget(central), "Panel4");
  status_.Panel4->setFixedHeight(33);
  BuildStatusBar(status_.Panel4);
  column->addWidget(status_.Panel4);

  // Menus come after the browser column so that the N11, N14 and N27 connections have a browser to
  // reach.
  BuildMenus();
  BuildTray();
  BuildTimers();

  // F1 and F12 reach the window first, wherever the focus is.
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
  // WindowShortcut lets F1 fire from any focused child of the window.
  f1->setContext(Qt::WindowShortcut);
  connect(f1, &QShortcut::activated, this, [this] {
    // When the showstock setting is off, F1 does nothing, even though ToolButton12 exists.
    if (settings_.Current()->showstock) toolBar_.ToolButton12->trigger();
  });
  auto* f12 = new QShortcut(QKeySequence(Qt::Key_F12), this);
  f12->setContext(Qt::WindowShortcut);
  connect(f12, &QShortcut::activated, this, [this] {
    if (settings_.Current()->showstock) toolBar_.ToolButton14->trigger();
  });
}

void TfrmMain::BuildToolBar(QWidget* panel1) {
  auto* row = new QHBoxLayout(panel1);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  toolBar_.CoolBar1 = Panel(panel1, "CoolBar1");
  auto* coolRow = new QHBoxLayout(toolBar_.CoolBar1);
  coolRow->setContentsMargins(2, 0, 2, 0);
  toolBar_.ToolBar1 = Named(new QToolBar(toolBar_.CoolBar1), "ToolBar1");
  toolBar_.ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  toolBar_.ToolBar1->setIconSize(QSize(28, 28));
  toolBar_.ToolBar1->setMovable(false);
  coolRow->addWidget(toolBar_.ToolBar1);
  row->addWidget(toolBar_.CoolBar1, 1);

  // An entry with a glyph becomes a tool button, and one without becomes a named separator.
  // "ToolButton8", for example, becomes a separator stored in ToolButton8 and starts hidden along
  // with the stock buttons.
  for (const toolbar::Design& design : toolbar::kButtons) {
    QAction* action = design.glyph ? toolbar::AddToolButton(toolBar_.ToolBar1, this, design)
                                   : Named(toolBar_.ToolBar1->addSeparator(), design.name);
    if (design.slot) toolBar_.*design.slot = action;
    // Hiding applies to separators as well, so a stock separator disappears together with the
    // stock buttons.
    if (design.hidden) action->setVisible(false);
    if (design.handler) connect(action, &QAction::triggered, this, design.handler);
  }

  // The search switch of the search panel.
  toolBar_.Panel8 = Named(new QWidget(panel1), "Panel8");
  // Panel8 keeps a fixed 75 px on the right, while CoolBar1 takes the rest of the row with its
  // stretch of 1.
  toolBar_.Panel8->setFixedWidth(75);
  auto* switchBox = new QVBoxLayout(toolBar_.Panel8);
  switchBox->setContentsMargins(6, 8, 4, 8);
  auto* showRow = new QHBoxLayout;
  toolBar_.chk1 = Named(new QCheckBox(toolBar_.Panel8), "chk1");
  // chk1 starts disabled.
  toolBar_.chk1->setEnabled(false);
  showRow->addWidget(toolBar_.chk1);
  showRow->addWidget(new QLabel(QStringLiteral("显示"), toolBar_.Panel8));
  switchBox->addLayout(showRow);
  switchBox->addWidget(new QLabel(QStringLiteral("搜搜"), toolBar_.Panel8), 0, Qt::AlignHCenter);
  row->addWidget(toolBar_.Panel8);
}

void TfrmMain::BuildLeftColumn(QWidget* panel2) {
  auto* box = new QVBoxLayout(panel2);
  box->setContentsMargins(0, 0, 0, 0);
  left_.Splitter2 = Named(new QSplitter(Qt::Vertical, panel2), "Splitter2");
  left_.Splitter2->setHandleWidth(9);
  left_.Splitter2->setChildrenCollapsible(false);
  box->addWidget(left_.Splitter2);

  left_.pgc1 = Named(new QTabWidget(left_.Splitter2), "pgc1");
  // The 60 px minimum on both parts of Splitter2, with collapsing off, keeps the trees and the
  // website list from vanishing.
  left_.pgc1->setMinimumHeight(60);
  // The tabs are added in call order, so tab indexes 0, 1 and 2 are TreeView1, TreeView2 and
  // TreeView3.
  auto tree = [this](const char* name, const QString& tab) {
    auto* view = Named(new QTreeWidget(left_.pgc1), name);
    view->setHeaderHidden(true);
    left_.pgc1->addTab(view, tab);
    return view;
  };
  left_.TreeView1 = tree("TreeView1", QStringLiteral("关键词"));
  left_.TreeView2 = tree("TreeView2", QStringLiteral("订阅栏目"));
  left_.TreeView3 = tree("TreeView3", QStringLiteral("浏览历史"));
  // Every tab stays whole: the column is never narrower than its tabs.
  left_.pgc1->setUsesScrollButtons(false);
  // With no scroll buttons and no eliding, the tab bar's minimum width is the sum of all tab
  // widths, and that minimum carries up through pgc1 to the column.
  left_.pgc1->tabBar()->setElideMode(Qt::ElideNone);
  left_.Splitter2->addWidget(left_.pgc1);

  left_.Panel5 = Named(new QWidget(left_.Splitter2), "Panel5");
  left_.Panel5->setMinimumHeight(60);
  auto* websites = new QVBoxLayout(left_.Panel5);
  websites->setContentsMargins(0, 0, 0, 0);
  left_.GroupBox1 = Named(new QGroupBox(QStringLiteral("常用网址"), left_.Panel5), "GroupBox1");
  auto* groupBox = new QVBoxLayout(left_.GroupBox1);
  groupBox->setContentsMargins(2, 2, 2, 2);
  left_.ListView1 = Named(new QListWidget(left_.GroupBox1), "ListView1");
  groupBox->addWidget(left_.ListView1);
  websites->addWidget(left_.GroupBox1);
  left_.Splitter2->addWidget(left_.Panel5);
  // The trees take any added height, while the website list keeps its own.
  left_.Splitter2->setStretchFactor(0, 1);
  left_.Splitter2->setStretchFactor(1, 0);
  // The trees get 883 − 65 − 33 − 302 − 9 = 474 and the websites 302, after the toolbar, the
  // status bar and the 9 px handle are taken out.
  left_.Splitter2->setSizes({883 - 65 - 33 - 302 - 9, 302});
}

void TfrmMain::BuildBrowserColumn(QWidget* panel3) {
  auto* box = new QVBoxLayout(panel3);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  // Panel7 sits in the layout while hidden, so showing it pushes the browser down by its fixed 33
  // px.
  browserColumn_.Panel7 = Panel(panel3, "Panel7"); // the search panel
  browserColumn_.Panel7->setFixedHeight(33);
  browserColumn_.Panel7->hide();
  box->addWidget(browserColumn_.Panel7);

  // Only the Browser interface is kept; its widget takes all the stretch of the column.
  browserColumn_.browser = new WebEngineBrowser(panel3, this);
  browserColumn_.browser->Widget()->setObjectName(QStringLiteral("EmbeddedWB1"));
  box->addWidget(browserColumn_.browser->Widget(), 1);

  // Floating panels over the browser.
  PagingPanel(panel3, browserColumn_);
  // The monitors are children of panel3 but never enter its layout, so they overlay the browser.
  // Being created after the browser widget, they stack above it.
  browserColumn_.mainMonitor = MainCollectorMonitor(panel3);
  browserColumn_.sourceMonitor = SourceCollectorMonitor(panel3);
  BuildZoomPanel(panel3);

  // The browser's pop-up menu; its items come with the navigation.
  browserColumn_.pMenu = Named(new QMenu(this), "pMenu");
}

void TfrmMain::BuildZoomPanel(QWidget* panel3) {
  QFrame* panel = browserColumn_.Panel13 = Panel(panel3, "Panel13");
  auto* row = new QHBoxLayout(panel);
  QSpinBox* spin = browserColumn_.SpinEdit1 = Named(new QSpinBox(panel), "SpinEdit1");
  // The zoom range comes from Browser's limits, so the spin box cannot request a zoom the browser
  // does not define.
  spin->setRange(Browser::kMinZoom, Browser::kMaxZoom);
  spin->setSuffix(QStringLiteral("%"));
  row->addWidget(spin);
  auto* ok = FlatButton(panel, "SpeedButton7", QStringLiteral("确定"));
  row->addWidget(ok);
  panel->adjustSize();
  panel->hide();
  // Every change, including one made from code with setValue, applies the zoom to the browser at
  // once.
  connect(spin, &QSpinBox::valueChanged, this,
          [this](int percent) { browserColumn_.browser->SetZoom(percent); });
  // Only the OK button hides the panel and writes the zoom through WriteZoomToIni.
  connect(ok, &QPushButton::clicked, this, [this] {
    browserColumn_.Panel13->hide();
    WriteZoomToIni();
  });
}

void TfrmMain::BuildStatusBar(QWidget* panel4) {
  auto* box = new QHBoxLayout(panel4);
  box->setContentsMargins(0, 0, 0, 0);
  status_.StatusBar1 = Named(new QFrame(panel4), "StatusBar1");
  status_.StatusBar1->setToolTip(QStringLiteral("鼠标右键点击状态栏可以弹出[打开新消息窗口]的菜单"));
  box->addWidget(status_.StatusBar1);
  // The panels are placed by hand on every resize (no layout), so their
  // widths never hold the window at a minimum size.
  for (int i = 0; i < 5; ++i) {
    // All five panels are children of StatusBar1 with no layout; their object names run from
    // StatusBar1Panel0 to StatusBar1Panel4.
    status_.panels[i] = new QFrame(status_.StatusBar1);
    status_.panels[i]->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i));
    status_.panels[i]->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  }

  // fill gives a panel a layout with the given margins, so the content follows the panel's size
  // whenever it is placed.
  auto fill = [](QFrame* panel, QWidget* content, const QMargins& margins) {
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(margins);
    layout->addWidget(content);
  };
  // Hosted panels sit 10 px in from the left, 3 from the top, 15 narrower and 5 lower.
  const QMargins hosted(10, 3, 5, 2);

  status_.productLine = new QLabel(QStringLiteral("岚杉新闻定制 · 您身边的新闻监测助手"), status_.panels[0]);
  fill(status_.panels[0], status_.productLine, QMargins(4, 0, 4, 0));
  status_.clock = new QLabel(status_.panels[1]);
  status_.clock->setAlignment(Qt::AlignCenter);
  fill(status_.panels[1], status_.clock, QMargins(4, 0, 4, 0));

  // Panel6 pairs the Image2 icon with unreadText, and the text takes the spare width.
  status_.Panel6 = Named(new QFrame(status_.panels[2]), "Panel6");
  status_.Panel6->setToolTip(QStringLiteral("鼠标右键可弹出菜单哦..."));
  {
    auto* row6 = new QHBoxLayout(status_.Panel6);
    row6->setContentsMargins(0, 0, 0, 0);
    status_.Image2 = Named(new QLabel(status_.Panel6), "Image2");
    status_.unreadText = new QLabel(status_.Panel6);
    row6->addWidget(status_.Image2);
    row6->addWidget(status_.unreadText, 1);
  }
  fill(status_.panels[2], status_.Panel6, hosted);

  // The progress bar starts hidden and without text; its 15 px right margin keeps it clear of the
  // next panel.
  status_.ProgressBar1 = Named(new QProgressBar(status_.panels[3]), "ProgressBar1");
  status_.ProgressBar1->setTextVisible(false);
  status_.ProgressBar1->hide();
  fill(status_.panels[3], status_.ProgressBar1, QMargins(0, 0, 15, 0));

  status_.Panel9 = Named(new QFrame(status_.panels[4]), "Panel9");
  {
    auto* row9 = new QHBoxLayout(status_.Panel9);
    row9->setContentsMargins(0, 0, 0, 0);
    status_.collectionStatus = new QLabel(status_.Panel9);
    row9->addWidget(status_.collectionStatus);
  }
  fill(status_.panels[4], status_.Panel9, hosted);

  // The window's eventFilter sees every event sent to StatusBar1 before the bar handles it.
  status_.StatusBar1->installEventFilter(this);
}

// Each caption becomes a named action, enabled only when built. An entry without a caption becomes
// a separator, named when a name is given, and any slot then receives whichever of the two was
// made.
void TfrmMain::BuildMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));
  for (const menus::Menu& design : menus::kBar) {
    QMenu* menu = bar->addMenu(QString::fromUtf8(design.title));
    for (const menus::Item& item : design.items) {
      QAction* action = nullptr;
      if (item.caption) {
        action = AddNamedAction(menu, item.name, QString::fromUtf8(item.caption));
        action->setEnabled(item.built);
      } else {
        action = menu->addSeparator();
        if (item.name) action->setObjectName(QString::fromLatin1(item.name));
      }
      if (item.slot) menus_.*item.slot = action;
    }
  }

  // N30 and N31 are both checkable, and N30 starts checked because the toolbar starts shown.
  menus_.N30->setCheckable(true);
  menus_.N31->setCheckable(true);
  menus_.N30->setChecked(true);
  // The stock items are hidden, including the named separators N34 and N37, so no stray divider is
  // left behind.
  for (QAction* stock : {menus_.N17, menus_.N25, menus_.N26, menus_.N34, menus_.N37})
    stock->setVisible(false);

  // The page commands go straight to the browser's slots rather than through the window.
  connect(menus_.N11, &QAction::triggered, browserColumn_.browser, &Browser::SaveAs);
  connect(menus_.N14, &QAction::triggered, browserColumn_.browser, &Browser::PrintPreview);
  connect(menus_.N27, &QAction::triggered, browserColumn_.browser, &Browser::Refresh);
  // N23 triggers the toolbar's action, so the menu item and the button run the same code.
  connect(menus_.N23, &QAction::triggered, toolBar_.ToolButton7, &QAction::trigger);
  // N60 shares ToolButton4Click with the toolbar's favourites button.
  const std::pair<QAction * MainMenuItems::*, void (TfrmMain::*)()> handlers[] = {
      {&MainMenuItems::N53, &TfrmMain::N53Click}, {&MainMenuItems::N60, &TfrmMain::ToolButton4Click},
      {&MainMenuItems::N16, &TfrmMain::N16Click}, {&MainMenuItems::N30, &TfrmMain::N30Click},
      {&MainMenuItems::N31, &TfrmMain::N31Click}, {&MainMenuItems::N69, &TfrmMain::N69Click},
  };
  for (const auto& [slot, handler] : handlers)
    connect(menus_.*slot, &QAction::triggered, this, handler);
}

// The tray icon gets its menu here but is not shown.
void TfrmMain::BuildTray() {
  tray_.CoolTrayIcon1 = Named(new QSystemTrayIcon(ProgramIcon(), this), "CoolTrayIcon1");
  tray_.pmtray = Named(new QMenu(this), "pmtray");
  tray_.N112 = AddNamedAction(tray_.pmtray, "N112", QStringLiteral("显示主界面&"));
  tray_.N113 = AddNamedAction(tray_.pmtray, "N113", QStringLiteral("退出岚杉新闻定制&"));
  tray_.CoolTrayIcon1->setContextMenu(tray_.pmtray);
  connect(tray_.N112, &QAction::triggered, this, &TfrmMain::N112Click);
  connect(tray_.N113, &QAction::triggered, this, &TfrmMain::N113Click);
  connect(tray_.CoolTrayIcon1, &QSystemTrayIcon::activated, this,
          [this](QSystemTrayIcon::ActivationReason reason) {
            // Only a double-click acts, doing what N112 does; all other activation reasons are
            // ignored.
            if (reason == QSystemTrayIcon::DoubleClick) N112Click();
          });
}

// No timer is started here; each is only configured and connected.
void TfrmMain::BuildTimers() {
  auto timer = [this](const char* name, int interval, bool singleShot) {
    auto* t = Named(new QTimer(this), name);
    t->setInterval(interval);
    t->setSingleShot(singleShot);
    return t;
  };
  // tmr1 fires once after 60 s, tmr2 every second, tmr3 once after 5 s, and tmr5 every 4 s.
  timers_.tmr1 = timer("tmr1", 60000, true);
  timers_.tmr2 = timer("tmr2", 1000, false);
  timers_.tmr3 = timer("tmr3", 5000, true);
  timers_.tmr5 = timer("tmr5", 4000, false);
  connect(timers_.tmr1, &QTimer::timeout, this, &TfrmMain::tmr1Timer);
  connect(timers_.tmr2, &QTimer::timeout, this, &TfrmMain::tmr2Timer);
  connect(timers_.tmr3, &QTimer::timeout, this, &TfrmMain::tmr3Timer);
  connect(timers_.tmr5, &QTimer::timeout, this, &TfrmMain::tmr5Timer);
}

} // namespace lanshan::gui

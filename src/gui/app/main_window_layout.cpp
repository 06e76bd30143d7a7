// TfrmMain's composition: toolbar, left column, browser column, status bar,
// menus, tray icon and timers. Behaviour lives in main_window.cpp.
#include "app/artwork.h"
#include "app/main_window.h"
#include "pages/browser.h"
#include "pages/web_engine_browser.h"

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
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lanshan::gui {

namespace {

QString Name(const char* name) {
  return QString::fromLatin1(name);
}

template <class Widget> Widget* Named(Widget* widget, const char* name) {
  widget->setObjectName(Name(name));
  return widget;
}

QFrame* Panel(QWidget* parent, const char* name) {
  auto* frame = Named(new QFrame(parent), name);
  frame->setFrameShape(QFrame::StyledPanel);
  return frame;
}

QPushButton* FlatButton(QWidget* parent, const char* name, const QString& caption) {
  auto* button = Named(new QPushButton(caption, parent), name);
  button->setFlat(true);
  return button;
}

QPlainTextEdit* Memo(QWidget* parent, const char* name, const char* textColour) {
  auto* memo = Named(new QPlainTextEdit(parent), name);
  memo->setReadOnly(true);
  memo->setStyleSheet(QStringLiteral("background: black; color: %1;").arg(QLatin1String(textColour)));
  return memo;
}

} // namespace

void TfrmMain::FormCreate() {
  setObjectName(QStringLiteral("frmMain"));
  setWindowIcon(ProgramIcon());
  resize(1452, 883);

  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  setCentralWidget(central);

  Panel1 = Named(new QWidget(central), "Panel1");
  Panel1->setFixedHeight(65);
  BuildToolBar(Panel1);
  column->addWidget(Panel1);

  Splitter1 = Named(new QSplitter(Qt::Horizontal, central), "Splitter1");
  Splitter1->setHandleWidth(8);
  Splitter1->setChildrenCollapsible(false);
  Splitter1->setStyleSheet(QStringLiteral("QSplitter#Splitter1::handle { background: #87ceeb; }"));
  Panel2 = Named(new QWidget(Splitter1), "Panel2");
  Panel3 = Named(new QWidget(Splitter1), "Panel3");
  Splitter1->addWidget(Panel2);
  Splitter1->addWidget(Panel3);
  Splitter1->setStretchFactor(0, 0);
  Splitter1->setStretchFactor(1, 1);
  Splitter1->setSizes({178, 1452 - 178 - 8});
  BuildLeftColumn(Panel2);
  BuildBrowserColumn(Panel3);
  column->addWidget(Splitter1, 1);

  Panel4 = Named(new QWidget(central), "Panel4");
  Panel4->setFixedHeight(33);
  BuildStatusBar(Panel4);
  column->addWidget(Panel4);

  BuildMenus();
  BuildTray();
  BuildTimers();

  // F1 and F12 reach the window first, wherever the focus is.
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
  f1->setContext(Qt::WindowShortcut);
  connect(f1, &QShortcut::activated, this, [this] {
    if (settings_.Current()->showstock) ToolButton12->trigger();
  });
  auto* f12 = new QShortcut(QKeySequence(Qt::Key_F12), this);
  f12->setContext(Qt::WindowShortcut);
  connect(f12, &QShortcut::activated, this, [this] {
    if (settings_.Current()->showstock) ToolButton14->trigger();
  });
}

void TfrmMain::BuildToolBar(QWidget* panel1) {
  auto* row = new QHBoxLayout(panel1);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  CoolBar1 = Panel(panel1, "CoolBar1");
  auto* coolRow = new QHBoxLayout(CoolBar1);
  coolRow->setContentsMargins(2, 0, 2, 0);
  ToolBar1 = Named(new QToolBar(CoolBar1), "ToolBar1");
  ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  ToolBar1->setIconSize(QSize(28, 28));
  ToolBar1->setMovable(false);
  coolRow->addWidget(ToolBar1);
  row->addWidget(CoolBar1, 1);

  struct ButtonDesign {
    const char* name;
    const char* caption;
    const char* hint;
    const char* glyph;
    QColor colour;
  };
  auto add = [this](const ButtonDesign& design) {
    auto* action = Named(new QAction(GlyphIcon(QString::fromUtf8(design.glyph), design.colour),
                                     QString::fromUtf8(design.caption), this),
                         design.name);
    action->setToolTip(QString::fromUtf8(design.hint));
    action->setStatusTip(QString::fromUtf8(design.hint));
    action->setEnabled(false); // enabled below for the commands that exist
    ToolBar1->addAction(action);
    QWidget* button = ToolBar1->widgetForAction(action);
    button->setObjectName(Name(design.name));
    button->setMinimumSize(85, 52);
    return action;
  };
  auto separator = [this](const char* name) { return Named(ToolBar1->addSeparator(), name); };

  const QColor blue(0x2f, 0x7f, 0xb8), orange(0xe0, 0x7b, 0x1a), teal(0x1b, 0x8a, 0x7e),
      green(0x3c, 0x9a, 0x3c), red(0xc0, 0x39, 0x2b), purple(0x7d, 0x4b, 0xa8), brown(0x8e, 0x6b, 0x3a),
      grey(0x5f, 0x6b, 0x75);
  btn2 = add({"btn2", "  我的新闻  ", "列出所有关键词的最新新闻和网页", "新", blue});
  btn7 = add({"btn7", "  微博话题  ", "列出所有关键词的最新微博", "微", orange});
  ToolButton13 = add({"ToolButton13", "我的订阅", "", "订", teal});
  btn10 = add({"btn10", " 关键词分析 ", "分析所有关键词的信息量走势", "析", purple});
  ToolButton4 = add({"ToolButton4", "    收藏夹    ", "查看系统内部浏览器收藏的文章", "藏", brown});
  btnTry = add({"btnTry", "  刷新页面  ", "刷新当前页面", "刷", green});
  separator("ToolButton9");
  btn4 = add({"btn4", "  股市行情  ", "在弹出界面中显示股市行情查询界面", "股", red});
  ToolButton12 = add({"ToolButton12", "  交易软件(F1)  ", "打开您指定的股市交易软件", "易", red});
  ToolButton8 = separator("ToolButton8");
  ToolButton10 = add({"ToolButton10", "分类栏目", "管理分类栏目", "类", purple});
  ToolButton3 = add({"ToolButton3", " 管理关键词 ", "可以批量管理关键词和分类栏目", "词", purple});
  ToolButton2 = add({"ToolButton2", " 管理信息源 ", "自定义网站作为信息源", "源", brown});
  ToolButton7 = add({"ToolButton7", "  系统设置  ", "采集、显示等个性化设置", "设", grey});
  separator("btn6");
  ToolButton14 = add({"ToolButton14", "关闭交易(F12) ", "快速关闭股票交易软件", "停", red});
  ToolButton11 = add({"ToolButton11", "  关闭系统  ", "关闭岚杉新闻定制系统", "关", grey});

  btn10->setVisible(false);
  ToolButton4->setVisible(false);
  for (QAction* stock : {btn4, ToolButton12, ToolButton8, ToolButton14})
    stock->setVisible(false);

  for (QAction* built : {btn2, btnTry, ToolButton7, ToolButton11})
    built->setEnabled(true);
  connect(btn2, &QAction::triggered, this, &TfrmMain::btn2Click);
  connect(btnTry, &QAction::triggered, this, &TfrmMain::btnTryClick);
  connect(ToolButton11, &QAction::triggered, this, &TfrmMain::ToolButton11Click);
  connect(ToolButton7, &QAction::triggered, this, &TfrmMain::ToolButton7Click);
  ToolButton4->setEnabled(true);
  connect(ToolButton4, &QAction::triggered, this, &TfrmMain::ToolButton4Click);

  // The search switch of the search panel.
  Panel8 = Named(new QWidget(panel1), "Panel8");
  Panel8->setFixedWidth(75);
  auto* switchBox = new QVBoxLayout(Panel8);
  switchBox->setContentsMargins(6, 8, 4, 8);
  auto* showRow = new QHBoxLayout;
  chk1 = Named(new QCheckBox(Panel8), "chk1");
  chk1->setEnabled(false);
  showRow->addWidget(chk1);
  showRow->addWidget(new QLabel(QStringLiteral("显示"), Panel8));
  switchBox->addLayout(showRow);
  switchBox->addWidget(new QLabel(QStringLiteral("搜搜"), Panel8), 0, Qt::AlignHCenter);
  row->addWidget(Panel8);
}

void TfrmMain::BuildLeftColumn(QWidget* panel2) {
  auto* box = new QVBoxLayout(panel2);
  box->setContentsMargins(0, 0, 0, 0);
  Splitter2 = Named(new QSplitter(Qt::Vertical, panel2), "Splitter2");
  Splitter2->setHandleWidth(9);
  Splitter2->setChildrenCollapsible(false);
  box->addWidget(Splitter2);

  pgc1 = Named(new QTabWidget(Splitter2), "pgc1");
  pgc1->setMinimumHeight(60);
  auto tree = [this](const char* name, const QString& tab) {
    auto* view = Named(new QTreeWidget(pgc1), name);
    view->setHeaderHidden(true);
    pgc1->addTab(view, tab);
    return view;
  };
  TreeView1 = tree("TreeView1", QStringLiteral("关键词"));
  TreeView2 = tree("TreeView2", QStringLiteral("订阅栏目"));
  TreeView3 = tree("TreeView3", QStringLiteral("浏览历史"));
  Splitter2->addWidget(pgc1);

  Panel5 = Named(new QWidget(Splitter2), "Panel5");
  Panel5->setMinimumHeight(60);
  auto* websites = new QVBoxLayout(Panel5);
  websites->setContentsMargins(0, 0, 0, 0);
  GroupBox1 = Named(new QGroupBox(QStringLiteral("常用网址"), Panel5), "GroupBox1");
  auto* groupBox = new QVBoxLayout(GroupBox1);
  groupBox->setContentsMargins(2, 2, 2, 2);
  ListView1 = Named(new QListWidget(GroupBox1), "ListView1");
  groupBox->addWidget(ListView1);
  websites->addWidget(GroupBox1);
  Splitter2->addWidget(Panel5);
  Splitter2->setStretchFactor(0, 1);
  Splitter2->setStretchFactor(1, 0);
  Splitter2->setSizes({883 - 65 - 33 - 302 - 9, 302});
}

void TfrmMain::BuildBrowserColumn(QWidget* panel3) {
  auto* box = new QVBoxLayout(panel3);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  Panel7 = Panel(panel3, "Panel7"); // the search panel
  Panel7->setFixedHeight(33);
  Panel7->hide();
  box->addWidget(Panel7);

  browser_ = new WebEngineBrowser(panel3, this);
  browser_->Widget()->setObjectName(QStringLiteral("EmbeddedWB1"));
  box->addWidget(browser_->Widget(), 1);

  // Floating panels over the browser.
  navigate = Panel(panel3, "navigate");
  {
    auto* grid = new QVBoxLayout(navigate);
    auto* title = new QHBoxLayout;
    title->addWidget(Named(new QLabel(QStringLiteral("导    航"), navigate), "Label8"), 1);
    title->addWidget(Named(new QLabel(QStringLiteral("X"), navigate), "Label9"));
    grid->addLayout(title);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(FlatButton(navigate, "SpeedButton2", QStringLiteral("首　页")));
    buttons->addWidget(FlatButton(navigate, "SpeedButton3", QStringLiteral("上一页")));
    buttons->addWidget(FlatButton(navigate, "SpeedButton4", QStringLiteral("下一页")));
    buttons->addWidget(FlatButton(navigate, "SpeedButton6", QStringLiteral("尾    页")));
    grid->addLayout(buttons);
    grid->addWidget(Named(new QLabel(navigate), "Label10"), 0, Qt::AlignHCenter);
    navigate->adjustSize();
    navigate->hide();
  }

  Panel11 = Panel(panel3, "Panel11");
  Panel11->resize(560, 360);
  Panel11->setStyleSheet(QStringLiteral("QFrame#Panel11 { background: maroon; }"));
  {
    auto* box11 = new QVBoxLayout(Panel11);
    auto* strip = Panel(Panel11, "Panel12");
    auto* stripRow = new QHBoxLayout(strip);
    auto* caption = new QLabel(QStringLiteral("主采集程序监测"), strip);
    caption->setStyleSheet(QStringLiteral("color: white;"));
    stripRow->addWidget(caption, 1);
    stripRow->addWidget(FlatButton(strip, "BitBtn3", QStringLiteral("开始监测")));
    auto* selector = Named(new QComboBox(strip), "ComboBox4");
    selector->addItems({QStringLiteral("主采集一线"), QStringLiteral("主采集二线")});
    stripRow->addWidget(selector);
    stripRow->addWidget(FlatButton(strip, "SpeedButton5", QStringLiteral("X")));
    box11->addWidget(strip);
    auto* pages = new QTabWidget(Panel11);
    pages->addTab(Memo(pages, "Memo2", "yellow"), QStringLiteral("主采集一线"));
    pages->addTab(Memo(pages, "Memo3", "white"), QStringLiteral("主采集二线"));
    box11->addWidget(pages, 1);
    Panel11->hide();
  }

  Panel10 = Panel(panel3, "Panel10");
  Panel10->resize(385, 305);
  {
    auto* box10 = new QVBoxLayout(Panel10);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("自定义信息源网站采集进度："), Panel10), 1);
    top->addWidget(FlatButton(Panel10, "Button1", QStringLiteral("开始监测")));
    top->addWidget(FlatButton(Panel10, "SpeedButton1", QStringLiteral("X")));
    box10->addLayout(top);
    box10->addWidget(Memo(Panel10, "Memo1", "white"), 1);
    Panel10->hide();
  }

  Panel13 = Panel(panel3, "Panel13");
  {
    auto* row = new QHBoxLayout(Panel13);
    SpinEdit1 = Named(new QSpinBox(Panel13), "SpinEdit1");
    SpinEdit1->setRange(Browser::kMinZoom, Browser::kMaxZoom);
    SpinEdit1->setSuffix(QStringLiteral("%"));
    row->addWidget(SpinEdit1);
    auto* ok = FlatButton(Panel13, "SpeedButton7", QStringLiteral("确定"));
    row->addWidget(ok);
    Panel13->adjustSize();
    Panel13->hide();
    connect(SpinEdit1, &QSpinBox::valueChanged, this, [this](int percent) { browser_->SetZoom(percent); });
    connect(ok, &QPushButton::clicked, this, [this] {
      Panel13->hide();
      WriteZoomToIni();
    });
  }

  // The browser's pop-up menu; its items come with the navigation.
  pMenu = Named(new QMenu(this), "pMenu");
}

void TfrmMain::BuildStatusBar(QWidget* panel4) {
  auto* box = new QHBoxLayout(panel4);
  box->setContentsMargins(0, 0, 0, 0);
  StatusBar1 = Named(new QFrame(panel4), "StatusBar1");
  StatusBar1->setToolTip(QStringLiteral("鼠标右键点击状态栏可以弹出[打开新消息窗口]的菜单"));
  box->addWidget(StatusBar1);
  // The panels are placed by hand on every resize (no layout), so their
  // widths never hold the window at a minimum size.
  for (int i = 0; i < 5; ++i) {
    statusPanels_[i] = new QFrame(StatusBar1);
    statusPanels_[i]->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i));
    statusPanels_[i]->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  }

  auto fill = [](QFrame* panel, QWidget* content, const QMargins& margins) {
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(margins);
    layout->addWidget(content);
  };
  // Hosted panels sit 10 px in from the left, 3 from the top, 15 narrower and 5 lower.
  const QMargins hosted(10, 3, 5, 2);

  statusProductLine_ = new QLabel(QStringLiteral("岚杉新闻定制 · 您身边的新闻监测助手"), statusPanels_[0]);
  fill(statusPanels_[0], statusProductLine_, QMargins(4, 0, 4, 0));
  statusClock_ = new QLabel(statusPanels_[1]);
  statusClock_->setAlignment(Qt::AlignCenter);
  fill(statusPanels_[1], statusClock_, QMargins(4, 0, 4, 0));

  Panel6 = Named(new QFrame(statusPanels_[2]), "Panel6");
  Panel6->setToolTip(QStringLiteral("鼠标右键可弹出菜单哦..."));
  {
    auto* row6 = new QHBoxLayout(Panel6);
    row6->setContentsMargins(0, 0, 0, 0);
    Image2 = Named(new QLabel(Panel6), "Image2");
    unreadText_ = new QLabel(Panel6);
    row6->addWidget(Image2);
    row6->addWidget(unreadText_, 1);
  }
  fill(statusPanels_[2], Panel6, hosted);

  ProgressBar1 = Named(new QProgressBar(statusPanels_[3]), "ProgressBar1");
  ProgressBar1->setTextVisible(false);
  ProgressBar1->hide();
  fill(statusPanels_[3], ProgressBar1, QMargins(0, 0, 15, 0));

  Panel9 = Named(new QFrame(statusPanels_[4]), "Panel9");
  {
    auto* row9 = new QHBoxLayout(Panel9);
    row9->setContentsMargins(0, 0, 0, 0);
    collectionStatus_ = new QLabel(Panel9);
    row9->addWidget(collectionStatus_);
  }
  fill(statusPanels_[4], Panel9, hosted);

  StatusBar1->installEventFilter(this);
}

QAction* TfrmMain::MenuItem(QMenu* menu, const char* name, const QString& caption, bool built) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(Name(name));
  // Commands of windows that do not exist yet are shown but cannot be chosen.
  action->setEnabled(built);
  return action;
}

QAction* TfrmMain::MenuSeparator(QMenu* menu, const char* name) {
  QAction* separator = menu->addSeparator();
  if (name) separator->setObjectName(Name(name));
  return separator;
}

void TfrmMain::BuildMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));

  QMenu* file = bar->addMenu(QStringLiteral(" 文件(&F) "));
  N11 = MenuItem(file, "N11", QStringLiteral("保存页面&"), true);
  N14 = MenuItem(file, "N14", QStringLiteral("打印页面&"), true);
  N27 = MenuItem(file, "N27", QStringLiteral("刷新页面&"), true);
  MenuSeparator(file);
  MenuItem(file, "N12", QStringLiteral("导出关键词&"));
  MenuItem(file, "N13", QStringLiteral("导入关键词&"));
  MenuItem(file, "N44", QStringLiteral("导出常用网址&"));
  MenuItem(file, "N45", QStringLiteral("导入常用网址&"));
  MenuSeparator(file);
  MenuItem(file, "N57", QStringLiteral("导出信息源网站&"));
  MenuItem(file, "N58", QStringLiteral("导入信息源网站&"));
  MenuSeparator(file);
  N53 = MenuItem(file, "N53", QStringLiteral("退出系统&"), true);
  connect(N11, &QAction::triggered, browser_, &Browser::SaveAs);
  connect(N14, &QAction::triggered, browser_, &Browser::PrintPreview);
  connect(N27, &QAction::triggered, browser_, &Browser::Refresh);
  connect(N53, &QAction::triggered, this, &TfrmMain::N53Click);

  QMenu* view = bar->addMenu(QStringLiteral(" 查看(&V) "));
  N16 = MenuItem(view, "N16", QStringLiteral("我的新闻&"), true);
  N20 = MenuItem(view, "N20", QStringLiteral("微博话题&"));
  MenuSeparator(view);
  // "My subscriptions" has never had an action of its own.
  MenuItem(view, "mySubscriptionsItem", QStringLiteral("我的订阅&"), true);
  MenuSeparator(view);
  MenuItem(view, "N42", QStringLiteral("关键词分析&"));
  MenuSeparator(view);
  QAction* N60 = MenuItem(view, "N60", QStringLiteral("收藏夹&"), true);
  connect(N60, &QAction::triggered, this, &TfrmMain::ToolButton4Click);
  N34 = MenuSeparator(view, "N34");
  N17 = MenuItem(view, "N17", QStringLiteral("股市行情&"));
  MenuSeparator(view);
  N30 = MenuItem(view, "N30", QStringLiteral("显示工具栏&"), true);
  N31 = MenuItem(view, "N31", QStringLiteral("隐藏工具栏&"), true);
  N30->setCheckable(true);
  N31->setCheckable(true);
  N30->setChecked(true);
  connect(N16, &QAction::triggered, this, &TfrmMain::N16Click);
  connect(N30, &QAction::triggered, this, &TfrmMain::N30Click);
  connect(N31, &QAction::triggered, this, &TfrmMain::N31Click);

  QMenu* tools = bar->addMenu(QStringLiteral(" 工具(&T) "));
  N25 = MenuItem(tools, "N25", QStringLiteral("交易软件&"));
  N26 = MenuItem(tools, "N26", QStringLiteral("关闭交易&"));
  N37 = MenuSeparator(tools, "N37");
  MenuItem(tools, "N50", QStringLiteral("管理信息源&"));
  MenuSeparator(tools);
  MenuItem(tools, "N68", QStringLiteral("管理分类栏目&"));
  MenuItem(tools, "N28", QStringLiteral("管理关键词&"));
  MenuSeparator(tools);
  MenuItem(tools, "N51", QStringLiteral("清除历史数据&"));
  MenuSeparator(tools);
  MenuItem(tools, "N106", QStringLiteral("订阅栏目设置&"));
  MenuItem(tools, "N107", QStringLiteral("订阅网页管理&"));
  MenuSeparator(tools);
  QAction* N23 = MenuItem(tools, "N23", QStringLiteral("系统设置&"), true);
  connect(N23, &QAction::triggered, ToolButton7, &QAction::trigger);
  MenuSeparator(tools);
  MenuItem(tools, "N90", QStringLiteral("监测主采集程序&"));
  MenuItem(tools, "N64", QStringLiteral("监测自定义信息源采集&"));
  MenuSeparator(tools);
  MenuItem(tools, "N66", QStringLiteral("引入旧版数据&"));
  for (QAction* stock : {N17, N25, N26, N34, N37})
    stock->setVisible(false);

  QMenu* help = bar->addMenu(QStringLiteral(" 帮助(&H) "));
  N69 = MenuItem(help, "N69", QStringLiteral("帮助文件&"), true);
  connect(N69, &QAction::triggered, this, &TfrmMain::N69Click);
}

void TfrmMain::BuildTray() {
  CoolTrayIcon1 = Named(new QSystemTrayIcon(ProgramIcon(), this), "CoolTrayIcon1");
  pmtray = Named(new QMenu(this), "pmtray");
  N112 = Named(pmtray->addAction(QStringLiteral("显示主界面&")), "N112");
  N113 = Named(pmtray->addAction(QStringLiteral("退出岚杉新闻定制&")), "N113");
  CoolTrayIcon1->setContextMenu(pmtray);
  connect(N112, &QAction::triggered, this, &TfrmMain::N112Click);
  connect(N113, &QAction::triggered, this, &TfrmMain::N113Click);
  connect(CoolTrayIcon1, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
    if (reason == QSystemTrayIcon::DoubleClick) N112Click();
  });
}

void TfrmMain::BuildTimers() {
  auto timer = [this](const char* name, int interval, bool singleShot) {
    auto* t = Named(new QTimer(this), name);
    t->setInterval(interval);
    t->setSingleShot(singleShot);
    return t;
  };
  tmr1 = timer("tmr1", 60000, true);
  tmr2 = timer("tmr2", 1000, false);
  tmr3 = timer("tmr3", 5000, true);
  tmr5 = timer("tmr5", 4000, false);
  connect(tmr1, &QTimer::timeout, this, &TfrmMain::tmr1Timer);
  connect(tmr2, &QTimer::timeout, this, &TfrmMain::tmr2Timer);
  connect(tmr3, &QTimer::timeout, this, &TfrmMain::tmr3Timer);
  connect(tmr5, &QTimer::timeout, this, &TfrmMain::tmr5Timer);
}

} // namespace lanshan::gui

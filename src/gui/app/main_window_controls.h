#pragma once
// The main window's controls in the groups the window is made of. Fields keep
// the control names of the window design; each is also the Qt object name.

class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QComboBox;
class QSpinBox;
class QSplitter;
class QSystemTrayIcon;
class QTabWidget;
class QTimer;
class QToolBar;
class QTreeWidget;
class QWidget;

namespace lanshan::gui {

class Browser;

// The strip at the top: the tool bar and the search switch.
struct MainToolBar {
  QWidget* Panel1 = nullptr;
  QFrame* CoolBar1 = nullptr;
  QToolBar* ToolBar1 = nullptr;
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
  QWidget* Panel8 = nullptr;
  QCheckBox* chk1 = nullptr;
};

// Menu bar items the window or its commands act on after building them.
struct MainMenuItems {
  QAction* N11 = nullptr;
  QAction* N12 = nullptr;
  QAction* N13 = nullptr;
  QAction* N14 = nullptr;
  QAction* N16 = nullptr;
  QAction* N17 = nullptr;
  QAction* N20 = nullptr;
  QAction* N23 = nullptr;
  QAction* N25 = nullptr;
  QAction* N26 = nullptr;
  QAction* N27 = nullptr;
  QAction* N28 = nullptr;
  QAction* N30 = nullptr;
  QAction* N31 = nullptr;
  QAction* N34 = nullptr;
  QAction* N37 = nullptr;
  QAction* N44 = nullptr;
  QAction* N45 = nullptr;
  QAction* N50 = nullptr;
  QAction* N57 = nullptr;
  QAction* N58 = nullptr;
  QAction* N51 = nullptr;
  QAction* N53 = nullptr;
  QAction* N60 = nullptr;
  QAction* N66 = nullptr;
  QAction* N68 = nullptr;
  QAction* N69 = nullptr;
  QAction* N42 = nullptr;
  QAction* N64 = nullptr;
  QAction* N90 = nullptr;
  QAction* N106 = nullptr;
  QAction* N107 = nullptr;
};

// The left column: the three trees and the common websites.
struct MainLeftColumn {
  QSplitter* Splitter1 = nullptr; // between this column and the browser column
  QWidget* Panel2 = nullptr;
  QSplitter* Splitter2 = nullptr;
  QTabWidget* pgc1 = nullptr;
  QTreeWidget* TreeView1 = nullptr;
  QTreeWidget* TreeView2 = nullptr;
  QTreeWidget* TreeView3 = nullptr;
  QWidget* Panel5 = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QListWidget* ListView1 = nullptr;
};

// The main collectors' monitor floating over the browser.
struct MainMonitorPanel {
  QFrame* Panel11 = nullptr;
  QWidget* Panel12 = nullptr; // its title strip, dragged to move it
  QPushButton* BitBtn3 = nullptr;
  QComboBox* ComboBox4 = nullptr;
  QPushButton* SpeedButton5 = nullptr;
  QTabWidget* pages = nullptr;
  QPlainTextEdit* Memo2 = nullptr;
  QPlainTextEdit* Memo3 = nullptr;
};

// The custom sources' monitor floating over the browser.
struct SourceMonitorPanel {
  QFrame* Panel10 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* SpeedButton1 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
};

// The browser's pop-up menu `pMenu`.
struct PageMenuItems {
  QAction* N102 = nullptr;
  QAction* N103 = nullptr;
  QAction* N115 = nullptr;
  QAction* N80 = nullptr;
  QAction* N87 = nullptr;
  QAction* N88 = nullptr;
  QAction* N85 = nullptr;
  QAction* N86 = nullptr;
  QAction* N91 = nullptr;
  QAction* N92 = nullptr;
  QAction* N70 = nullptr;
  QAction* N71 = nullptr;
  QAction* N100 = nullptr;
  QAction* N101 = nullptr;
  QAction* N104 = nullptr;
  QAction* N72 = nullptr;
  QAction* N73 = nullptr;
  QAction* N74 = nullptr;
  QAction* N75 = nullptr;
  QAction* N76 = nullptr;
  QAction* N77 = nullptr;
  QAction* N78 = nullptr;
};

// The browser column: the search panel, the browser and the panels floating over it.
struct MainBrowserColumn {
  QWidget* Panel3 = nullptr;
  QFrame* Panel7 = nullptr;
  Browser* browser = nullptr;
  QFrame* navigate = nullptr;          // the paging panel
  QLabel* Label8 = nullptr;            // its title, dragged to move it
  QLabel* Label9 = nullptr;            // its close label
  QLabel* Label10 = nullptr;           // the page label
  QPushButton* SpeedButton2 = nullptr; // first page
  QPushButton* SpeedButton3 = nullptr; // prior page
  QPushButton* SpeedButton4 = nullptr; // next page
  QPushButton* SpeedButton6 = nullptr; // last page
  MainMonitorPanel mainMonitor;
  SourceMonitorPanel sourceMonitor;
  QFrame* Panel13 = nullptr;
  QSpinBox* SpinEdit1 = nullptr;
  QMenu* pMenu = nullptr;
  PageMenuItems pMenuItems;
};

// The status bar and its five panels.
struct MainStatusBar {
  QWidget* Panel4 = nullptr;
  QFrame* StatusBar1 = nullptr;
  QFrame* panels[5] = {};
  QLabel* productLine = nullptr;
  QLabel* clock = nullptr;
  QFrame* Panel6 = nullptr;
  QLabel* Image2 = nullptr;
  QLabel* unreadText = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QFrame* Panel9 = nullptr;
  QLabel* collectionStatus = nullptr;
};

struct MainTray {
  QSystemTrayIcon* CoolTrayIcon1 = nullptr;
  QMenu* pmtray = nullptr;
  QAction* N112 = nullptr;
  QAction* N113 = nullptr;
};

struct MainTimers {
  QTimer* tmr1 = nullptr;
  QTimer* tmr2 = nullptr;
  QTimer* tmr3 = nullptr;
  QTimer* tmr5 = nullptr;
};

} // namespace lanshan::gui

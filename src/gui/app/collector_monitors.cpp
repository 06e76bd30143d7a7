/*
 * Collector threads call Monitoring, MonitorLine and StatusText. The two switches are atomic flags
 * read from any thread, while lines and status text are posted to the user-interface thread
 * through queued invokeMethod calls on this object. Download lines go to Memo2, bbs lines to
 * Memo3, and web and user-defined lines to Memo1. The click handlers show and hide the panels and
 * flip the switches. The event filter handles Panel9's double-click and menu, dragging of both
 * panels, and keeping Panel10 at its distance from the bottom-right corner when the window
 * resizes.
 */
#include "gui/app/collector_monitors.h"

#include "core/collect/collector_lines.h"
#include "core/settings/startup_rules.h"
#include "gui/widgets/user_prompts.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTime>

namespace lanshan::gui {

namespace {

const QString kStartCaption = QStringLiteral("开始监测");
const QString kStopCaption = QStringLiteral("停止监测");
const QString kMainLinesOff =
    QStringLiteral("您在系统设置中设定了只采集自定义信息源网站，主采集线程未启用。");
// A monitor left on for a day should not eat the memory.
constexpr int kMemoLineLimit = 5000;

} // namespace

// Every control pointer in `controls` is dereferenced here, so the window must have built them all
// first.
CollectorMonitors::CollectorMonitors(QWidget* window, const MonitorControls& controls, UserPrompts& prompts,
                                     std::function<std::string()> sourceScope)
    : window_(window), prompts_(prompts, window), sourceScope_(std::move(sourceScope)) {
  Panel11 = controls.main.Panel11;
  Panel12 = controls.main.Panel12;
  BitBtn3 = controls.main.BitBtn3;
  ComboBox4 = controls.main.ComboBox4;
  pages_ = controls.main.pages;
  Memo2 = controls.main.Memo2;
  Memo3 = controls.main.Memo3;
  Panel10 = controls.sources.Panel10;
  Button1 = controls.sources.Button1;
  Memo1 = controls.sources.Memo1;
  Panel9 = controls.Panel9;
  StatusBar1 = controls.StatusBar1;
  // Once a memo holds 5000 lines, each new line drops the oldest.
  for (QPlainTextEdit* memo : {Memo1.data(), Memo2.data(), Memo3.data()}) {
    memo->setMaximumBlockCount(kMemoLineLimit);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  }
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Panel10->setFrameShape(QFrame::Box);

  connect(BitBtn3, &QPushButton::clicked, this, &CollectorMonitors::BitBtn3Click);
  connect(controls.main.SpeedButton5, &QPushButton::clicked, this, &CollectorMonitors::SpeedButton5Click);
  // The combo box drives the pages index for index; N90Click hides the tab bar, which leaves the
  // combo box as the only way to switch pages.
  connect(ComboBox4, &QComboBox::currentIndexChanged, pages_, &QTabWidget::setCurrentIndex);
  connect(Button1, &QPushButton::clicked, this, &CollectorMonitors::Button1Click);
  connect(controls.sources.SpeedButton1, &QPushButton::clicked, this, &CollectorMonitors::SpeedButton1Click);
  controls.N90->setEnabled(true);
  connect(controls.N90, &QAction::triggered, this, &CollectorMonitors::N90Click);
  controls.N64->setEnabled(true);
  connect(controls.N64, &QAction::triggered, this, &CollectorMonitors::Panel9DblClick);

  pm3 = new QMenu(window);
  pm3->setObjectName(QStringLiteral("pm3"));
  N62 = pm3->addAction(QStringLiteral("查看采集详细进度&"));
  N62->setObjectName(QStringLiteral("N62"));
  N63 = pm3->addAction(QStringLiteral("关闭采集详细进度&"));
  N63->setObjectName(QStringLiteral("N63"));
  connect(N62, &QAction::triggered, this, &CollectorMonitors::N62Click);
  connect(N63, &QAction::triggered, this, &CollectorMonitors::N63Click);
  // The page menu's hidden twin of "查看采集详细进度&".
  QAction* n79 = controls.pMenu->addAction(QStringLiteral("监测自定义信息源采集&"));
  n79->setObjectName(QStringLiteral("N79"));
  n79->setVisible(false);
  connect(n79, &QAction::triggered, this, &CollectorMonitors::N62Click);

  // Panel9 (double-click, pop-up menu) and the title strips (drag).
  Panel9->installEventFilter(this);
  Panel12->installEventFilter(this);
  Panel10->installEventFilter(this);
  // The info-source monitor keeps its distance to the bottom-right corner.
  Panel10->parentWidget()->installEventFilter(this);
}

// ---- Events from collector threads ----

bool CollectorMonitors::Monitoring(const std::string& lineName) const {
  // A line name outside these four is never monitored, so its lines are dropped before anything is
  // copied or queued.
  if (lineName == collect::kDownloadLineName || lineName == collect::kBbsLineName) return MainMonitorOn();
  if (lineName == collect::kWebLineName || lineName == collect::kUserDefineLineName) return InfoMonitorOn();
  return false;
}

QPlainTextEdit* CollectorMonitors::MemoFor(const std::string& lineName) const {
  if (lineName == collect::kDownloadLineName) return Memo2;
  if (lineName == collect::kBbsLineName) return Memo3;
  if (lineName == collect::kWebLineName || lineName == collect::kUserDefineLineName) return Memo1;
  return nullptr;
}

void CollectorMonitors::MonitorLine(const std::string& lineName, const std::string& text) {
  // This first check runs on the collector thread and saves a queued call while the monitor is
  // off.
  if (!Monitoring(lineName)) return;
  // The lambda captures the line name and a QString copy of the text by value, so the collector's
  // strings may change once this returns.
  QMetaObject::invokeMethod(
      this,
      [this, lineName, line = QString::fromStdString(text)] {
        // Checked again here so no line lands after the "end" line.
        if (!Monitoring(lineName)) return;
        if (QPlainTextEdit* memo = MemoFor(lineName)) memo->appendPlainText(line);
      },
      Qt::QueuedConnection);
}

void CollectorMonitors::StatusText(const std::string& text) {
  QMetaObject::invokeMethod(
      this,
      [this, status = QString::fromStdString(text)] {
        // status_ is written only here, on the user-interface thread, so CollectionStatus must be
        // read on that thread too.
        status_ = status;
        Q_EMIT collectionStatusChanged(status_);
      },
      Qt::QueuedConnection);
}

// ---- Main-collector monitor ----

void CollectorMonitors::AppendTimeLine(QPlainTextEdit* memo, const QString& label) {
  memo->appendPlainText(label + QStringLiteral("   ") +
                        QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
}

void CollectorMonitors::N90Click() {
  // The notice only informs; the monitor opens either way.
  if (sourceScope_() != collect::kEveryWebsite) prompts_.Inform(kMainLinesOff);
  const settings::Point place = settings::MainMonitorOpenedPlace(window_->width(), window_->height(),
                                                                 Panel11->width(), Panel11->height());
  // The place is computed in window coordinates and mapped into the panel's parent, because move
  // takes parent coordinates.
  Panel11->move(Panel11->parentWidget()->mapFrom(window_, QPoint(place.x, place.y)));
  pages_->tabBar()->hide();
  // Page and combo box both reset to index 0, so the selection and the visible page agree.
  pages_->setCurrentIndex(0);
  ComboBox4->setCurrentIndex(0);
  Panel11->show();
  Panel11->raise();
}

void CollectorMonitors::SetMainMonitoring(bool on) {
  // Relaxed order is enough: the flag only gates whether lines are shown and publishes no other
  // data.
  mainOn_.store(on, std::memory_order_relaxed);
  BitBtn3->setText(on ? kStopCaption : kStartCaption);
}

void CollectorMonitors::BitBtn3Click() {
  if (!MainMonitorOn()) {
    Memo2->clear();
    Memo3->clear();
    AppendTimeLine(Memo2, kStartCaption);
    AppendTimeLine(Memo3, kStartCaption);
    SetMainMonitoring(true);
  } else {
    // The switch goes off before the end line is written, so lines already queued fail their
    // second check and none lands after that line.
    SetMainMonitoring(false);
    AppendTimeLine(Memo2, QStringLiteral("结束监测"));
    AppendTimeLine(Memo3, QStringLiteral("结束监测"));
  }
}

void CollectorMonitors::SpeedButton5Click() {
  Panel11->hide();
  // Closing also switches off, so a hidden panel collects no lines.
  SetMainMonitoring(false);
}

// ---- Info-source monitor ----

void CollectorMonitors::PlaceInfoMonitor() {
  const settings::Point place = settings::InfoSourceMonitorPlace(
      window_->width(), window_->height(), Panel10->width(), Panel10->height(), StatusBar1->height());
  Panel10->move(Panel10->parentWidget()->mapFrom(window_, QPoint(place.x, place.y)));
}

void CollectorMonitors::PlaceMonitors() {
  Panel10->hide();
  PlaceInfoMonitor();
  Panel11->hide();
  const settings::Point centre =
      settings::MainMonitorPlace(window_->width(), window_->height(), Panel11->width(), Panel11->height());
  Panel11->move(Panel11->parentWidget()->mapFrom(window_, QPoint(centre.x, centre.y)));
}

void CollectorMonitors::FollowBottomRight(const QSize& oldSize, const QSize& newSize) {
  // The first resize has no valid old size, so there is nothing to follow. Example: the window
  // grows 100 wide and 50 high, so the panel moves by (100, 50).
  if (!oldSize.isValid()) return;
  Panel10->move(Panel10->pos() +
                QPoint(newSize.width() - oldSize.width(), newSize.height() - oldSize.height()));
}

void CollectorMonitors::Panel9DblClick() {
  // Placing the panel before toggling means it reopens at its default spot, undoing any drag;
  // hiding it also switches the monitor off.
  PlaceInfoMonitor();
  Panel10->setVisible(!Panel10->isVisible());
  if (Panel10->isVisible()) {
    Panel10->raise();
  } else {
    SetInfoMonitoring(false);
  }
}

void CollectorMonitors::N62Click() {
  // Only shows the panel; it does not move it and leaves the switch as it was.
  Panel10->show();
  Panel10->raise();
}

void CollectorMonitors::N63Click() {
  SetInfoMonitoring(false);
  Panel10->hide();
}

void CollectorMonitors::SetInfoMonitoring(bool on) {
  infoOn_.store(on, std::memory_order_relaxed);
  Button1->setText(on ? kStopCaption : kStartCaption);
}

void CollectorMonitors::Button1Click() {
  if (!InfoMonitorOn()) {
    Memo1->clear();
    AppendTimeLine(Memo1, kStartCaption);
    SetInfoMonitoring(true);
  } else {
    SetInfoMonitoring(false);
    AppendTimeLine(Memo1, QStringLiteral("结束监测"));
  }
}

void CollectorMonitors::SpeedButton1Click() {
  Panel10->hide();
  SetInfoMonitoring(false);
}

void CollectorMonitors::SwitchOff() {
  // Only the flags change; the button captions stay as they were.
  mainOn_.store(false, std::memory_order_relaxed);
  infoOn_.store(false, std::memory_order_relaxed);
}

void CollectorMonitors::ShowPm3(const QPoint& at) {
  // Only the item that would change the panel's visibility is enabled.
  N62->setEnabled(!Panel10->isVisible());
  N63->setEnabled(Panel10->isVisible());
  pm3->popup(at);
}

bool CollectorMonitors::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Panel10->parentWidget()) {
    if (event->type() == QEvent::Resize) {
      const auto* resize = static_cast<QResizeEvent*>(event);
      FollowBottomRight(resize->oldSize(), resize->size());
    }
    // The parent's resize is only observed, so the parent still handles it.
    return false;
  }
  if (watched == Panel9) {
    if (event->type() == QEvent::MouseButtonDblClick) {
      Panel9DblClick();
      // Returning true keeps Panel9 from also handling the event.
      return true;
    }
    if (event->type() == QEvent::ContextMenu) {
      ShowPm3(static_cast<QContextMenuEvent*>(event)->globalPos());
      return true;
    }
    return false;
  }
  // Dragging a panel by its title strip (or the info panel by its caption).
  QWidget* panel = watched == Panel12 ? Panel11 : watched == Panel10 ? Panel10 : nullptr;
  if (!panel) return false;
  if (event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    // Other buttons pass through untouched.
    if (mouse->button() != Qt::LeftButton) return false;
    dragged_ = panel;
    // Example: a press at (110, 60) in parent coordinates on a panel at (100, 50) gives an offset
    // of (10, 10). When the cursor reaches (210, 160), the panel moves to (200, 150), so it never
    // jumps under the cursor.
    dragOffset_ = panel->parentWidget()->mapFromGlobal(mouse->globalPosition().toPoint()) - panel->pos();
    return true;
  }
  // Moves are followed only for the panel that took the press, so hovering over a strip moves
  // nothing.
  if (event->type() == QEvent::MouseMove && dragged_ == panel) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    panel->move(panel->parentWidget()->mapFromGlobal(mouse->globalPosition().toPoint()) - dragOffset_);
    return true;
  }
  if (event->type() == QEvent::MouseButtonRelease && dragged_ == panel) {
    dragged_ = nullptr;
    return true;
  }
  return false;
}

} // namespace lanshan::gui

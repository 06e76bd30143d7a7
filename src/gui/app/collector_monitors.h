#pragma once
// The two monitor panels of the main window (main collector: Panel11; info
// sources: Panel10) and the window's side of the collector events: monitor
// lines and the status text arrive from collector threads and are handed to
// the user-interface thread with queued calls.

#include "core/collect/collector_context.h"
#include "gui/app/main_window_controls.h"
#include "gui/widgets/user_prompts.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>
#include <string>

class QAction;
class QComboBox;
class QFrame;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace lanshan::gui {

// The monitor panels and the commands that open them, as the window made them.
struct MonitorControls {
  MainMonitorPanel main;
  SourceMonitorPanel sources;
  QFrame* Panel9;      // the status panel that toggles the info-source monitor
  QWidget* StatusBar1; // its height counts in the info-source monitor's place
  QAction* N90;        // opens the main-collector monitor
  QAction* N64;        // toggles the info-source monitor
  QMenu* pMenu;        // the page menu, which gets a hidden twin of N62
};

class CollectorMonitors final : public QObject, public collect::CollectorEvents {
  Q_OBJECT
public:
  // Wires the panels and commands; `sourceScope` reads the current bk0.
  CollectorMonitors(QWidget* window, const MonitorControls& controls, UserPrompts& prompts,
                    std::function<std::string()> sourceScope);

  // CollectorEvents, from any thread.
  void MonitorLine(const std::string& lineName, const std::string& text) override;
  bool Monitoring(const std::string& lineName) const override;
  void StatusText(const std::string& text) override;

  // The latest collection status text (user-interface thread).
  const QString& CollectionStatus() const { return status_; }
  bool MainMonitorOn() const { return mainOn_.load(std::memory_order_relaxed); }
  bool InfoMonitorOn() const { return infoOn_.load(std::memory_order_relaxed); }

  // Commands.
  void N90Click();          // open the main-collector monitor
  void BitBtn3Click();      // main monitor on/off
  void SpeedButton5Click(); // close the main-collector monitor
  void Panel9DblClick();    // toggle the info-source monitor (also N64)
  void N62Click();          // show the info-source monitor
  void N63Click();          // close it
  void Button1Click();      // info monitor on/off
  void SpeedButton1Click(); // close the info-source monitor
  // Both switches off (the window closes).
  void SwitchOff();
  // Puts both panels, hidden, where they open at start-up.
  void PlaceMonitors();

Q_SIGNALS:
  void collectionStatusChanged(const QString& text);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QPlainTextEdit* MemoFor(const std::string& lineName) const;
  void AppendTimeLine(QPlainTextEdit* memo, const QString& label);
  // The switch and its button's caption change together; the switch decides.
  void SetMainMonitoring(bool on);
  void SetInfoMonitoring(bool on);
  void ShowPm3(const QPoint& at);
  void PlaceInfoMonitor();
  void FollowBottomRight(const QSize& oldSize, const QSize& newSize);

  QWidget* window_;
  WindowPrompts prompts_;
  std::function<std::string()> sourceScope_;
  std::atomic<bool> mainOn_{false};
  std::atomic<bool> infoOn_{false};
  QString status_;

  QFrame* Panel11 = nullptr;
  QWidget* Panel12 = nullptr;
  QPushButton* BitBtn3 = nullptr;
  QComboBox* ComboBox4 = nullptr;
  QTabWidget* pages_ = nullptr;
  QPointer<QPlainTextEdit> Memo2;
  QPointer<QPlainTextEdit> Memo3;
  QFrame* Panel10 = nullptr;
  QPushButton* Button1 = nullptr;
  QPointer<QPlainTextEdit> Memo1;
  QFrame* Panel9 = nullptr;
  QWidget* StatusBar1 = nullptr;
  QMenu* pm3 = nullptr;
  QAction* N62 = nullptr;
  QAction* N63 = nullptr;

  QWidget* dragged_ = nullptr;
  QPoint dragOffset_;
};

} // namespace lanshan::gui

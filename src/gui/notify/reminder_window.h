#pragma once
// TfrmNewinfo: the reminder window. A borderless maroon box on top of every
// window with one line per keyword or subscription category that has unread
// items; a double click opens that page. It frees itself when closed.

#include "core/notify/reminder_list.h"
#include "core/notify/reminder_rules.h"

#include <QPoint>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace lanshan::gui {

struct ReminderWindowContext {
  // The three grouped reads, in order; may throw.
  std::function<std::vector<notify::ReminderLine>()> loadLines;
  // Opens the page of a line's new items.
  std::function<void(const notify::ReminderLine& line)> openLine;
  // The hidden "停止提醒": reminders off for the running program.
  std::function<void()> stopReminders;
  // 0 … 119, chooses the entrance.
  std::function<int()> random;
};

class TfrmNewinfo : public QWidget {
  Q_OBJECT
public:
  static constexpr int kClientWidth = 398;
  static constexpr int kClientHeight = 258;

  explicit TfrmNewinfo(ReminderWindowContext context);

  // Shows the window with the entrance the random number picks.
  void ShowWithEntrance();
  notify::Entrance LastEntrance() const { return entrance_; }

  // Clears and refills the list; an empty list closes the window.
  void FillReminderList();
  // A double click on the line at `row`.
  void ListView1DblClick(int row);
  void Image1Click();
  void StopClick();
  bool Closing() const { return closing_; }

Q_SIGNALS:
  // The fade-out has begun; the window is gone for its owner.
  void closing();

protected:
  void closeEvent(QCloseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildControls();
  void Reveal(double part);

  ReminderWindowContext context_;
  QLabel* title_ = nullptr;
  QTreeWidget* ListView1 = nullptr;
  QLabel* Image1 = nullptr;
  QPushButton* stopButton_ = nullptr;
  QMenu* menu_ = nullptr;
  // Deletes itself when it stops: the pointer goes null with it.
  QPointer<QVariantAnimation> entranceAnimation_;
  notify::Entrance entrance_ = notify::Entrance::Plain;
  bool closing_ = false;
  bool fadedOut_ = false;
  bool dragging_ = false;
  QPoint dragOffset_;
};

} // namespace lanshan::gui

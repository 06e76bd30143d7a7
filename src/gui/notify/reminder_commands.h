#pragma once
// The reminder side of the main window: the one-second tick (status text,
// clock, unread count, reminder), the unread counter, the reminder window,
// the sound and the reminder menu `pm2` with its page-menu twins.

#include "core/notify/unread_counter.h"
#include "core/settings/reminder_switches.h"
#include "gui/notify/reminder_context.h"

#include <QObject>
#include <QPointer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class QMenu;

namespace lanshan::gui {

class ReminderSound;
class TfrmNewinfo;

class ReminderCommands : public QObject {
  Q_OBJECT
public:
  // A child of the context's window.
  explicit ReminderCommands(ReminderContext context);
  ~ReminderCommands() override;

  // The start-up clean-up has its connection: counts may run, one asked
  // before at once.
  void StartCounter();
  bool CounterStarted() const;
  // While the database file is replaced: no count, no connection.
  void PauseCounter();

  // tmr2, every second; `now` is the wall clock.
  void Tick(std::chrono::system_clock::time_point now);
  void Tick();

  // The chime, loaded at start-up; the settings dialog's "试听" plays it too.
  void LoadReminderSound();
  void PlayReminderSound();
  ReminderSound& Sound() { return *sound_; }

  // The automatic popup at seconds 15 and 45.
  void ShowReminder(std::int64_t count);
  TfrmNewinfo* ReminderWindow() const;
  std::int64_t UnreadCount() const { return unread_; }

  // pm2
  void N21Click(); // 打开新消息窗口
  void N46Click(); // 关闭提醒功能
  void N47Click(); // 打开提醒功能
  void N48Click(); // 切换为弹窗提醒
  void N49Click(); // 切换为声音提醒
  void N99Click(); // 清除新消息
  void pm2Popup();
  QMenu* Menu() const { return pm2; }

  // Tests choose the entrance.
  void SetEntranceRandom(std::function<int()> random) { random_ = std::move(random); }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildMenu();
  void ShowUnread();
  TfrmNewinfo* CreateReminderWindow();
  void Switch(settings::ReminderSwitch change);
  void CountArrived(std::int64_t count, std::uint64_t generation);

  ReminderContext context_;
  std::function<int()> random_;
  std::int64_t unread_ = 0;
  QPointer<TfrmNewinfo> reminderWindow_;
  ReminderSound* sound_ = nullptr;

  QMenu* pm2 = nullptr;
  QAction* N21 = nullptr;
  QAction* N46 = nullptr;
  QAction* N47 = nullptr;
  QAction* N48 = nullptr;
  QAction* N49 = nullptr;
  QAction* N99 = nullptr;

  // Last, so its thread ends before what its deliveries reach.
  std::unique_ptr<notify::UnreadCounter> counter_;
};

} // namespace lanshan::gui

#include "gui/notify/reminder_commands.h"

#include "core/notify/reminder_rules.h"
#include "core/notify/unread_count.h"
#include "core/settings/reminder_switches.h"
#include "core/store/database.h"
#include "core/text/date_time.h"
#include "gui/notify/reminder_sound.h"
#include "gui/notify/reminder_window.h"
#include "gui/widgets/user_prompts.h"
#include "gui/widgets/widget_helpers.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDebug>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QScreen>

#include <exception>

namespace lanshan::gui {

namespace {

notify::Rect RectOf(const QRect& r) {
  return {r.x(), r.y(), r.width(), r.height()};
}

} // namespace

ReminderCommands::ReminderCommands(ReminderContext context)
    : QObject(context.window), context_(std::move(context)),
      random_([] { return static_cast<int>(QRandomGenerator::global()->bounded(notify::kEntranceRange)); }) {
  sound_ = new ReminderSound(this);
  BuildMenu();
  counter_ = std::make_unique<notify::UnreadCounter>(
      context_.openCounterConnection, [this] { return context_.settings.Current(); },
      [this](std::int64_t count, std::uint64_t generation) {
        // From the counter's thread to the window's.
        QMetaObject::invokeMethod(
            this, [this, count, generation] { CountArrived(count, generation); }, Qt::QueuedConnection);
      });
}

ReminderCommands::~ReminderCommands() {
  counter_.reset();
  if (reminderWindow_) delete reminderWindow_.data();
}

void ReminderCommands::BuildMenu() {
  pm2 = Named(new QMenu(context_.window), "pm2");
  auto item = [this](const char* name, const QString& caption, void (ReminderCommands::*handler)()) {
    QAction* action = AddNamedAction(pm2, name, caption);
    connect(action, &QAction::triggered, this, handler);
    return action;
  };
  N21 = item("N21", QStringLiteral("打开新消息窗口&"), &ReminderCommands::N21Click);
  pm2->addSeparator();
  N46 = item("N46", QStringLiteral("关闭提醒功能&"), &ReminderCommands::N46Click);
  N47 = item("N47", QStringLiteral("打开提醒功能&"), &ReminderCommands::N47Click);
  pm2->addSeparator();
  N48 = item("N48", QStringLiteral("切换为弹窗提醒&"), &ReminderCommands::N48Click);
  N49 = item("N49", QStringLiteral("切换为声音提醒&"), &ReminderCommands::N49Click);
  pm2->addSeparator();
  N99 = item("N99", QStringLiteral("清除新消息&"), &ReminderCommands::N99Click);
  connect(pm2, &QMenu::aboutToShow, this, &ReminderCommands::pm2Popup);

  // The page menu repeats the first five with the twins' handlers. Its own
  // rules enable them when it opens, so they act even where this menu, last
  // opened before a switch, still has its twin disabled.
  void (ReminderCommands::*twins[])() = {&ReminderCommands::N21Click, &ReminderCommands::N46Click,
                                         &ReminderCommands::N47Click, &ReminderCommands::N48Click,
                                         &ReminderCommands::N49Click};
  for (int i = 0; i < 5; ++i) {
    QAction* pageItem = context_.pageMenuItems[i];
    if (!pageItem) continue;
    pageItem->setEnabled(true);
    connect(pageItem, &QAction::triggered, this, twins[i]);
  }

  for (QWidget* carrier : {static_cast<QWidget*>(context_.Panel6), context_.ProgressBar1})
    if (carrier) carrier->installEventFilter(this);
}

TfrmNewinfo* ReminderCommands::ReminderWindow() const {
  return reminderWindow_.data();
}

void ReminderCommands::StartCounter() {
  counter_->Start();
}

void ReminderCommands::PauseCounter() {
  counter_->Pause();
}

bool ReminderCommands::CounterStarted() const {
  return counter_->Started();
}

// ---- The tick ----

void ReminderCommands::Tick() {
  Tick(std::chrono::system_clock::now());
}

void ReminderCommands::Tick(std::chrono::system_clock::time_point now) {
  const QString status = context_.collectionStatusText ? context_.collectionStatusText() : QString();
  if (!status.isEmpty()) context_.collectionStatus->setText(status);
  const text::LocalDateTime local = text::ToLocalDateTime(now);
  context_.clock->setText(FromStd(notify::ClockText(local)));
  // A count asked before the start-up clean-up has its connection runs once it
  // has; reminding waits for the counter too.
  if (notify::IsCountSecond(local.second)) counter_->RequestCount();
  if (!counter_->Started()) return;
  const settings::SettingsSnapshot s = context_.settings.Current();
  switch (notify::ReminderAt(local.second, unread_, s->newinfo, s->newstyle)) {
  case notify::ReminderAction::Popup:
    ShowReminder(unread_);
    break;
  case notify::ReminderAction::Sound:
    PlayReminderSound();
    break;
  case notify::ReminderAction::None:
    break;
  }
  ShowUnread();
}

void ReminderCommands::CountArrived(std::int64_t count, std::uint64_t generation) {
  // A count asked before "清除新消息&" would bring back what was cleared.
  if (!counter_->IsCurrent(generation)) return;
  unread_ = count;
}

void ReminderCommands::ShowUnread() {
  context_.unreadText->setText(FromStd(notify::UnreadText(unread_)));
  context_.unreadText->setStyleSheet(notify::UnreadTextIsRed(unread_) ? QStringLiteral("color: red;")
                                                                      : QStringLiteral("color: black;"));
}

// ---- Sound ----

void ReminderCommands::LoadReminderSound() {
  sound_->Load();
}

void ReminderCommands::PlayReminderSound() {
  sound_->Play();
}

// ---- The reminder window ----

TfrmNewinfo* ReminderCommands::CreateReminderWindow() {
  ReminderWindowContext windowContext{.loadLines =
                                          [this] {
                                            store::Database* db = context_.db();
                                            if (!db) throw store::DatabaseError("no database");
                                            return notify::LoadReminderList(*db, *context_.settings.Current(),
                                                                            std::chrono::system_clock::now());
                                          },
                                      .openLine =
                                          [this](const notify::ReminderLine& line) {
                                            context_.openLine(line);
                                            QCoreApplication::processEvents();
                                            QWidget* window = context_.window;
                                            if (window->windowState() & Qt::WindowMaximized) {
                                              // Back from the taskbar or the tray, as it was.
                                              window->showMaximized();
                                              window->raise();
                                            }
                                            QCoreApplication::processEvents();
                                          },
                                      .stopReminders = [this] { Switch(settings::ReminderSwitch::TurnOff); },
                                      .random = random_};
  auto* window = new TfrmNewinfo(std::move(windowContext));
  connect(window, &TfrmNewinfo::closing, this, [this, window] {
    if (reminderWindow_ == window) reminderWindow_ = nullptr;
  });
  reminderWindow_ = window;

  QWidget* main = context_.window;
  const QScreen* screen = main->screen() ? main->screen() : QGuiApplication::primaryScreen();
  const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
  const bool shown = main->isVisible() && !main->isMinimized();
  const notify::Point place =
      notify::ReminderWindowPlace(RectOf(main->frameGeometry()), context_.statusBar->height(), shown,
                                  RectOf(available), window->width(), window->height());
  window->move(place.x, place.y);
  return window;
}

void ReminderCommands::ShowReminder(std::int64_t /*count*/) {
  if (context_.settings.Current()->newinfo == settings::kReminderOff) return;
  // One open already stays as it is: neither refilled nor moved.
  if (reminderWindow_) return;
  try {
    TfrmNewinfo* window = CreateReminderWindow();
    window->ShowWithEntrance();
    window->FillReminderList();
    if (reminderWindow_) window->raise();
  } catch (const std::exception& e) {
    qWarning() << "reminder window:" << e.what();
  }
}

void ReminderCommands::N21Click() {
  try {
    store::Database* db = context_.db();
    if (!db) return;
    const std::int64_t n = notify::CountUnreadOfAllKinds(*db, context_.settings.Current()->days,
                                                         std::chrono::system_clock::now());
    if (n == 0) {
      context_.prompts.Inform(QStringLiteral("没有新消息!"));
      return;
    }
    if (reminderWindow_) {
      reminderWindow_->FillReminderList();
      if (reminderWindow_) {
        reminderWindow_->raise();
        reminderWindow_->activateWindow();
      }
      return;
    }
    TfrmNewinfo* window = CreateReminderWindow();
    window->ShowWithEntrance();
    window->FillReminderList();
    if (reminderWindow_) window->raise();
  } catch (const std::exception& e) {
    qWarning() << "reminder window:" << e.what();
  }
}

// ---- The reminder switches ----

void ReminderCommands::pm2Popup() {
  const settings::ReminderSwitchStates states = settings::ReminderSwitches(*context_.settings.Current());
  if (states.turnOff) N46->setEnabled(*states.turnOff);
  if (states.turnOn) N47->setEnabled(*states.turnOn);
  N48->setEnabled(states.toPopup);
  N49->setEnabled(states.toSound);
}

void ReminderCommands::Switch(settings::ReminderSwitch change) {
  settings::Settings changed = *context_.settings.Current();
  settings::ApplyReminderSwitch(changed, change);
  context_.settings.Publish(std::move(changed));
  if (context_.updateIcon) context_.updateIcon();
}

void ReminderCommands::N46Click() {
  Switch(settings::ReminderSwitch::TurnOff);
}

void ReminderCommands::N47Click() {
  Switch(settings::ReminderSwitch::TurnOn);
}

void ReminderCommands::N48Click() {
  Switch(settings::ReminderSwitch::ToPopup);
}

void ReminderCommands::N49Click() {
  Switch(settings::ReminderSwitch::ToSound);
}

void ReminderCommands::N99Click() {
  store::Database* db = context_.db();
  if (!db) return;
  try {
    notify::MarkEverythingRead(*db);
  } catch (const std::exception& e) {
    qWarning() << "clearing new items:" << e.what();
    return;
  }
  QCoreApplication::processEvents();
  counter_->Invalidate();
  unread_ = 0;
  ShowUnread();
}

bool ReminderCommands::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick && watched == context_.Panel6) {
    N21Click();
    return true;
  }
  if (event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
    pm2->popup(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
    return true;
  }
  return QObject::eventFilter(watched, event);
}

} // namespace lanshan::gui

// The main window's side of data maintenance: what the clear-data and import
// windows may reach, and stopping and resuming everything that writes news.mdb.
#include "gui/app/main_window.h"

#include "core/collect/collector_lines.h"
#include "core/store/startup_database.h"
#include "gui/notify/reminder_commands.h"
#include "gui/pages/browser.h"
#include "gui/store/maintenance_context.h"
#include "gui/widgets/widget_helpers.h"

#include <QListWidget>
#include <QTimer>

namespace lanshan::gui {

MaintenanceContext TfrmMain::MakeMaintenanceContext() {
  return MaintenanceContext{
      .prompts = prompts_,
      .window = this,
      .clearItem = menus_.N51,
      .importItem = menus_.N66,
      .appDir = appDir_,
      .db = [this] { return db_.get(); },
      .reloadKeywordTree = [this] { LoadKeywordTree(); },
      .emptyWebsiteList = [this] { left_.ListView1->clear(); },
      .refreshView = [this] { browserColumn_.browser->Refresh(); },
      .stopWriters = [this] { StopWriters(); },
      .resumeWriters = [this] { ResumeWriters(); },
      .endProgram = [this] { KillOwnProcess(); },
  };
}

void TfrmMain::StopWriters() {
  pausedTimers_.clear();
  for (QTimer* timer : {timers_.tmr1, timers_.tmr2, timers_.tmr3, timers_.tmr5}) {
    if (timer->isActive()) pausedTimers_.push_back(timer);
    timer->stop();
  }
  linesPaused_ = false;
  for (const char* name : collect::kLineNames)
    linesPaused_ = linesPaused_ || lines_->Running(name);
  // Each line stops between two entries, so no write is cut in half.
  lines_->StopAll();
  // The counter's and the clean-up's connections go too; the clean-up stops
  // between two of its short batches.
  counterPaused_ = reminders_->CounterStarted();
  reminders_->PauseCounter();
  startupPurge_ = std::jthread();
  textIndexDrain_.reset();
  db_.reset();
}

void TfrmMain::ResumeWriters() {
  store::OpenOutcome reopened = store::OpenNewsDatabase(ToStd(appDir_));
  if (reopened.kind != store::OpenOutcome::Kind::Opened) {
    ShowWithoutDatabase(FromStd(reopened.error));
    return;
  }
  db_ = std::move(reopened.db);
  StartTextIndexDrain();
  lines_->AllowStarts();
  if (counterPaused_) reminders_->StartCounter();
  for (QTimer* timer : pausedTimers_)
    timer->start();
  // The lines come back the way they first came: through tmr3.
  if (linesPaused_ && !timers_.tmr3->isActive()) timers_.tmr3->start();
  pausedTimers_.clear();
}

} // namespace lanshan::gui

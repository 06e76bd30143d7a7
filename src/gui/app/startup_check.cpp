// The start-up copy of news.mdb and what the window does when the copy finds
// the file damaged: the last good news.bak is kept and the user may go back to it.
#include "core/collect/collector_lines.h"
#include "core/store/database_check.h"
#include "core/store/startup_database.h"
#include "gui/app/collector_monitors.h"
#include "gui/app/main_window.h"
#include "gui/app/user_prompts.h"
#include "gui/widgets/widget_helpers.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QSystemTrayIcon>
#include <QTimer>

#include <utility>

namespace lanshan::gui {

void TfrmMain::StartStartupBackup() {
  startupBackup_ = std::jthread([this, dir = ToStd(appDir_)] {
    const store::BackupOutcome outcome = store::StartupBackup(dir);
    if (outcome.kind != store::BackupOutcome::Kind::SourceDamaged) return;
    QMetaObject::invokeMethod(
        this, [this, report = FromStd(outcome.report)] { DatabaseCheckFailed(report); },
        Qt::QueuedConnection);
  });
}

void TfrmMain::DatabaseCheckFailed(const QString& report) {
  // A box opened before the window shows would sit under the splash.
  if (!isVisible()) {
    pendingCheckReport_ = report;
    return;
  }
  const QString found = QString::fromUtf8(store::kCheckFailedMessage) + report;
  if (!store::BackupExists(ToStd(appDir_))) {
    prompts_.Inform(found);
    return;
  }
  if (prompts_.AskYesNo(found + QStringLiteral("\n\n上次备份的数据库文件 news.bak 已保留，没有被覆盖。"
                                               "是否需要将上次备份的数据库文件恢复？"),
                        QStringLiteral("恢复库文件确认")))
    RestoreAfterFailedCheck();
}

void TfrmMain::ShowPendingCheckReport() {
  if (pendingCheckReport_.isEmpty()) return;
  // After the show has finished, so the box opens above the window.
  QTimer::singleShot(0, this, [this] { DatabaseCheckFailed(std::exchange(pendingCheckReport_, QString())); });
}

void TfrmMain::RestoreAfterFailedCheck() {
  endingNow_ = true;
  tray_.CoolTrayIcon1->hide();
  // Nothing may write into the file while it is moved aside.
  monitors_->SwitchOff();
  lines_->StopAll();
  db_.reset();
  const store::RestoreOutcome restore = store::RestoreBackup(ToStd(appDir_));
  if (restore.restored)
    prompts_.Inform(QStringLiteral("成功恢复数据库，需要退出后重新启动本软件!"));
  else
    prompts_.Inform(QStringLiteral("恢复数据库失败:") + FromStd(restore.error));
  if (endProgram_)
    endProgram_();
  else
    QCoreApplication::exit(0);
}

} // namespace lanshan::gui

// The start-up copy of news.mdb and what the window does when the copy finds
// the file damaged: the last good news.bak is kept and the user may go back to
// it. A damaged text index in the copy is offered a rebuild.
#include "core/collect/collector_lines.h"
#include "core/store/database_check.h"
#include "core/store/startup_database.h"
#include "core/store/text_index_check.h"
#include "gui/app/collector_monitors.h"
#include "gui/app/main_window.h"
#include "gui/widgets/user_prompts.h"
#include "gui/widgets/widget_helpers.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QSystemTrayIcon>
#include <QTimer>

#include <exception>
#include <string>
#include <utility>

namespace lanshan::gui {

namespace {

// The text indexes of the fresh copy: the same pages as news.mdb, checked
// without holding up the collectors writing there. Only their parts: the
// full comparison reads the whole index (lanshan-cli check does it). Empty
// when sound.
std::string CopyIndexFaults(const std::string& appDir) {
  try {
    store::Database copy(appDir + store::kBackupFile);
    return store::DescribeFaults(store::CheckTextIndexParts(copy));
  } catch (const std::exception&) {
    return {}; // nothing known
  }
}

} // namespace

void TfrmMain::StartStartupBackup() {
  startupBackup_ = std::jthread([this, dir = ToStd(appDir_)] {
    const store::BackupOutcome outcome = store::StartupBackup(dir);
    if (outcome.kind == store::BackupOutcome::Kind::SourceDamaged) {
      QMetaObject::invokeMethod(
          this, [this, report = FromStd(outcome.report)] { DatabaseCheckFailed(report); },
          Qt::QueuedConnection);
      return;
    }
    if (outcome.kind != store::BackupOutcome::Kind::Copied) return;
    const std::string faults = CopyIndexFaults(dir);
    if (faults.empty()) return;
    QMetaObject::invokeMethod(
        this, [this, report = FromStd(faults)] { TextIndexCheckFailed(report); }, Qt::QueuedConnection);
  });
}

void TfrmMain::TextIndexCheckFailed(const QString& report) {
  if (!isVisible()) {
    pendingIndexReport_ = report;
    return;
  }
  if (!db_ || !prompts_.AskYesNo(QString::fromUtf8(store::kTextIndexDamagedMessage) + report +
                                     QStringLiteral("\n\n索引损坏时无法保存新采集的条目。是否重建全文索引？"),
                                 QStringLiteral("重建索引确认")))
    return;
  try {
    QStringList done;
    for (const std::string& line : store::RepairTextIndexes(*db_, store::CheckTextIndexes(*db_)))
      done << FromStd(line);
    prompts_.Inform(done.isEmpty() ? QStringLiteral("全文索引检查通过") : done.join(QLatin1Char('\n')));
  } catch (const std::exception& e) {
    prompts_.Inform(QStringLiteral("重建全文索引失败:") + QString::fromUtf8(e.what()));
  }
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
  // After the show has finished, so the box opens above the window.
  if (!pendingCheckReport_.isEmpty())
    QTimer::singleShot(0, this,
                       [this] { DatabaseCheckFailed(std::exchange(pendingCheckReport_, QString())); });
  if (!pendingIndexReport_.isEmpty())
    QTimer::singleShot(0, this,
                       [this] { TextIndexCheckFailed(std::exchange(pendingIndexReport_, QString())); });
}

void TfrmMain::RestoreAfterFailedCheck() {
  endingNow_ = true;
  tray_.CoolTrayIcon1->hide();
  // Nothing may write into the file while it is moved aside.
  monitors_->SwitchOff();
  lines_->StopAll();
  textIndexDrain_.reset();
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

/*
 * Runs the maintenance library's compaction check with a view that maps its show, position and
 * close calls onto the wait window. A failure is only logged.
 */
#include "gui/app/startup_compaction.h"

#include "core/maintenance/compact_if_due.h"
#include "gui/widgets/wait_message.h"
#include "gui/widgets/widget_helpers.h"

#include <QCoreApplication>
#include <QDebug>

#include <chrono>

namespace lanshan::gui {

namespace {

class WaitWindowView final : public maintenance::CompactionView {
public:
  void Show() override {
    ShowWaitMsg(QString::fromUtf8(maintenance::kCompactingText));
    SetWaitProgress(100, 10);
  }
  void Position(int position) override {
    SetWaitPosition(position);
    // Events are pumped on each position so the wait window repaints while compaction holds the
    // thread.
    QCoreApplication::processEvents();
  }
  void Close() override { CloseWaitMsg(); }
};

} // namespace

void CompactIfDue(const QString& appDir) {
  WaitWindowView view;
  const auto now = text::ToLocalDateTime(std::chrono::system_clock::now());
  const maintenance::CompactionOutcome outcome = maintenance::CompactIfDue(ToStd(appDir), now, view);
  if (outcome.kind == maintenance::CompactionOutcome::Kind::Failed)
    qInfo() << "compaction not done, tried again at the next start:" << FromStd(outcome.error);
}

} // namespace lanshan::gui

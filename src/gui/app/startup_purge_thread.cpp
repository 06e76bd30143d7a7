// The clean-up of old items and of the catalogue at every start, on a thread
// and connection of its own, and the moment the unread counter may begin;
// the search index taking its waiting rows in, also on a thread of its own.
#include "core/maintenance/startup_purge.h"
#include "core/store/startup_database.h"
#include "core/store/text_index_drain.h"
#include "gui/app/main_window.h"
#include "gui/widgets/widget_helpers.h"

#include <QDebug>
#include <QMetaObject>

#include <chrono>
#include <utility>

namespace lanshan::gui {

void TfrmMain::StartStartupPurge() {
  const std::string path = ToStd(appDir_) + store::kDatabaseFile;
  const int days = settings_.Current()->days;
  startupPurge_ = std::jthread([this, path, days](std::stop_token stop) {
    const auto opened = [this] {
      QMetaObject::invokeMethod(
          this,
          [this] {
            startupPurgeOpened_ = true;
            for (auto& ready : std::exchange(startupPurgeWaiting_, {}))
              ready();
          },
          Qt::QueuedConnection);
    };
    const maintenance::PurgeOutcome outcome =
        maintenance::StartupPurge(path, days, std::chrono::system_clock::now(), opened, std::move(stop));
    // Failures are silent to the user; a developer finds them in the log.
    if (!outcome.error.empty()) qInfo() << "start-up clean-up ended early:" << FromStd(outcome.error);
  });
}

void TfrmMain::StartTextIndexDrain() {
  textIndexDrain_ = std::make_unique<store::TextIndexDrain>(ToStd(appDir_) + store::kDatabaseFile);
}

void TfrmMain::WhenStartupPurgeOpened(std::function<void()> ready) {
  if (startupPurgeOpened_)
    ready();
  else
    startupPurgeWaiting_.push_back(std::move(ready));
}

} // namespace lanshan::gui

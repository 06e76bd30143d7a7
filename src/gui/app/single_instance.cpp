#include "gui/app/single_instance.h"

namespace lanshan::gui {

SingleInstanceLock::SingleInstanceLock(const QString& appDir)
    : lock_(appDir + QLatin1String(kInstanceLockFile)) {
  // Only a dead owner makes the lock stale, never its age: the first copy
  // may run for weeks.
  lock_.setStaleLockTime(0);
}

bool SingleInstanceLock::TryClaim() {
  if (lock_.isLocked() || lock_.tryLock(0)) return true;
  // A folder where no lock can be made (read-only, say) cannot tell whether
  // another copy runs; only a lock actually held by another copy refuses.
  return lock_.error() != QLockFile::LockFailedError;
}

} // namespace lanshan::gui

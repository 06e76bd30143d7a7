#include "app/single_instance.h"

namespace lanshan::gui {

SingleInstanceLock::SingleInstanceLock(const QString& appDir)
    : lock_(appDir + QLatin1String(kInstanceLockFile)) {
  // Only a dead owner makes the lock stale, never its age: the first copy
  // may run for weeks.
  lock_.setStaleLockTime(0);
}

bool SingleInstanceLock::TryClaim() {
  return lock_.isLocked() || lock_.tryLock(0);
}

} // namespace lanshan::gui

#pragma once
// One running copy per program folder: a lock file there, held until the process ends.

#include <QLockFile>
#include <QString>

namespace lanshan::gui {

inline constexpr char kInstanceLockFile[] = "hkOneCopy.lock";

class SingleInstanceLock {
public:
  explicit SingleInstanceLock(const QString& appDir);

  // False while another copy holds the lock. A lock left by a copy that died
  // is taken over; a folder that cannot hold a lock file does not stop the start.
  bool TryClaim();

private:
  QLockFile lock_;
};

} // namespace lanshan::gui

#pragma once
// Opening news.mdb at start, restoring news.bak, and the start-up backup copy.

#include "core/store/database.h"

#include <memory>
#include <string>

namespace lanshan::store {

inline constexpr char kDatabaseFile[] = "news.mdb";
inline constexpr char kBackupFile[] = "news.bak";
inline constexpr char kDamagedFile[] = "news.old";

struct OpenOutcome {
  enum class Kind { Opened, Missing, OpenFailed, UpgradeFailed };
  Kind kind = Kind::OpenFailed;
  std::string error;            // the engine's own text
  std::unique_ptr<Database> db; // set when Opened
};

// appDir ends with a path separator. Opens appDir + news.mdb and upgrades it.
OpenOutcome OpenNewsDatabase(const std::string& appDir);

bool BackupExists(const std::string& appDir);

struct RestoreOutcome {
  bool restored = false;
  std::string error;
};

// news.mdb -> news.old (never over an existing news.old), news.bak -> news.mdb.
RestoreOutcome RestoreBackup(const std::string& appDir);

struct BackupOutcome {
  enum class Kind {
    Copied,
    NotCopied,     // news.bak left as it was (no file, busy, no space, ...)
    SourceDamaged, // news.mdb failed its check: news.bak left as it was
  };
  Kind kind = Kind::NotCopied;
  std::string report; // the check's findings when SourceDamaged
};

// Consistent copy of news.mdb to news.bak, made only when news.mdb passes
// its check, so a damaged file never replaces the last good copy. Never
// throws; runs on its own thread.
BackupOutcome StartupBackup(const std::string& appDir) noexcept;

} // namespace lanshan::store

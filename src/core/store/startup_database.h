#pragma once
// Opening news.mdb at start, restoring news.bak, and the start-up backup copy.

#include "store/database.h"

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

// Consistent copy of news.mdb to news.bak; every error is ignored. Runs on its own thread.
void StartupBackup(const std::string& appDir) noexcept;

} // namespace lanshan::store

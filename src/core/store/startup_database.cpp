#include "core/store/startup_database.h"

#include "core/store/database_check.h"
#include "core/store/upgrade.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace lanshan::store {

namespace fs = std::filesystem;

namespace {

bool PathExists(const std::string& path) {
  std::error_code ec;
  // symlink_status: a dangling link still occupies the name.
  return fs::exists(fs::symlink_status(path, ec));
}

std::string ErrnoText(int err) {
  return std::strerror(err);
}

// rename() that never replaces an existing target. RENAME_NOREPLACE where the
// file system has it, else link + unlink, which is just as atomic about the target.
int RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
#endif
  if (::link(from.c_str(), to.c_str()) == 0) {
    if (::unlink(from.c_str()) == 0) return 0;
    const int err = errno;
    ::unlink(to.c_str());
    return err;
  }
  if (errno == EEXIST) return EEXIST;
  // No hard links here (some shared file systems): check, then rename.
  if (PathExists(to)) return EEXIST;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Moves a side file (-wal, -shm) to its new name, or removes a stale target
// when there is nothing to move, so no log is ever applied to the wrong file.
int MoveSideFile(const std::string& from, const std::string& to) {
  if (PathExists(from)) return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
  if (PathExists(to) && ::unlink(to.c_str()) != 0) return errno;
  return 0;
}

bool IsEmptyFile(const std::string& path) {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  return !ec && size == 0;
}

} // namespace

OpenOutcome OpenNewsDatabase(const std::string& appDir) {
  OpenOutcome outcome;
  const std::string path = appDir + kDatabaseFile;
  if (!PathExists(path)) {
    outcome.kind = OpenOutcome::Kind::Missing;
    return outcome;
  }
  // SQLite would take an empty file for an empty database and write into it;
  // to the user it is a damaged file, which the backup can replace.
  if (IsEmptyFile(path)) {
    outcome.kind = OpenOutcome::Kind::OpenFailed;
    outcome.error = sqlite3_errstr(SQLITE_NOTADB);
    return outcome;
  }
  std::unique_ptr<Database> db;
  try {
    db = std::make_unique<Database>(path, Database::OpenMode::ExistingOnly);
  } catch (const std::exception& e) {
    outcome.kind = OpenOutcome::Kind::OpenFailed;
    outcome.error = e.what();
    return outcome;
  }
  std::string error;
  if (!UpgradeDatabase(*db, &error)) {
    outcome.kind = OpenOutcome::Kind::UpgradeFailed;
    outcome.error = error;
    return outcome;
  }
  outcome.kind = OpenOutcome::Kind::Opened;
  outcome.db = std::move(db);
  return outcome;
}

bool BackupExists(const std::string& appDir) {
  std::error_code ec;
  return fs::is_regular_file(appDir + kBackupFile, ec);
}

RestoreOutcome RestoreBackup(const std::string& appDir) {
  RestoreOutcome outcome;
  const std::string current = appDir + kDatabaseFile;
  const std::string damaged = appDir + kDamagedFile;
  const std::string backup = appDir + kBackupFile;

  if (!BackupExists(appDir)) {
    outcome.error = std::string(kBackupFile) + ": " + ErrnoText(ENOENT);
    return outcome;
  }
  if (const int err = RenameNoReplace(current, damaged); err != 0) {
    outcome.error = std::string(kDatabaseFile) + " -> " + kDamagedFile + ": " + ErrnoText(err);
    return outcome;
  }

  // Puts news.mdb back when a later step fails, so the user is left where he was.
  auto undo = [&] {
    ::rename((damaged + "-wal").c_str(), (current + "-wal").c_str());
    ::rename((damaged + "-shm").c_str(), (current + "-shm").c_str());
    RenameNoReplace(damaged, current);
  };

  // The log belongs to the damaged file; left behind it would be replayed into
  // the restored copy and spoil it.
  for (const char* side : {"-wal", "-shm"}) {
    if (const int err = MoveSideFile(current + side, damaged + side); err != 0) {
      outcome.error =
          std::string(kDatabaseFile) + side + " -> " + kDamagedFile + side + ": " + ErrnoText(err);
      undo();
      return outcome;
    }
  }

  // Copy beside the target first: a crash mid-copy never leaves half a news.mdb.
  const std::string partial = current + ".restoring";
  std::error_code ec;
  fs::copy_file(backup, partial, fs::copy_options::overwrite_existing, ec);
  if (!ec) fs::rename(partial, current, ec);
  if (ec) {
    fs::remove(partial, ec);
    outcome.error = std::string(kBackupFile) + " -> " + kDatabaseFile + ": " + ec.message();
    undo();
    return outcome;
  }
  outcome.restored = true;
  return outcome;
}

BackupOutcome StartupBackup(const std::string& appDir) noexcept {
  BackupOutcome outcome;
  try {
    const std::string source = appDir + kDatabaseFile;
    const std::string target = appDir + kBackupFile;
    const std::string partial = target + ".partial";

    sqlite3* from = nullptr;
    sqlite3* to = nullptr;
    bool copied = false;
    std::remove(partial.c_str());
    std::remove((partial + "-journal").c_str());
    if (sqlite3_open_v2(source.c_str(), &from, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sqlite3_open_v2(partial.c_str(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
            SQLITE_OK) {
      sqlite3_busy_timeout(from, 10000);
      sqlite3_busy_timeout(to, 10000);
      const CheckOutcome check = QuickCheck(from);
      if (check.kind == CheckOutcome::Kind::Damaged) {
        outcome.kind = BackupOutcome::Kind::SourceDamaged;
        outcome.report = check.report;
      }
      // The online backup reads one consistent snapshot (WAL content included)
      // while the program goes on writing through its own connections.
      sqlite3_backup* backup =
          check.kind == CheckOutcome::Kind::Sound ? sqlite3_backup_init(to, "main", from, "main") : nullptr;
      if (backup) {
        int rc = SQLITE_OK;
        for (int attempt = 0; attempt < 50; ++attempt) {
          rc = sqlite3_backup_step(backup, -1);
          if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED) break;
          sqlite3_sleep(100);
        }
        copied = sqlite3_backup_finish(backup) == SQLITE_OK && rc == SQLITE_DONE;
      }
    }
    sqlite3_close_v2(from);
    if (sqlite3_close(to) != SQLITE_OK) copied = false;
    if (copied) copied = std::rename(partial.c_str(), target.c_str()) == 0;
    if (!copied) {
      std::remove(partial.c_str());
      std::remove((partial + "-journal").c_str());
    } else {
      outcome.kind = BackupOutcome::Kind::Copied;
    }
  } catch (...) {
    // A missing backup only matters when a restore is needed; nothing to report.
  }
  return outcome;
}

} // namespace lanshan::store

#include "core/store/old_database_import.h"

#include "core/store/database.h"
#include "core/store/database_check.h"
#include "core/store/database_swap.h"
#include "core/store/old_database_rows.h"
#include "core/store/startup_database.h"
#include "core/store/upgrade.h"

#include <sqlite3.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace lanshan::store {

namespace {

constexpr char kIsFolder[] = "所选的是文件夹，不是数据库文件：";
constexpr char kNotAFile[] = "所选的不是普通文件：";
constexpr char kIsStaging[] = "所选的是引入时使用的临时文件：";
constexpr char kJetFile[] =
    "所选文件是 Windows 版程序的 Access(Jet) 数据库，本程序不能读取；请选择本程序以前安装目录中的 news.mdb。";
constexpr char kNotSqlite[] = "所选文件不是本程序的数据库（不是 SQLite 数据库，或已加密）。";
constexpr char kNotOurs[] = "所选数据库不是本程序的数据库，缺少数据表：";
constexpr char kNewerLayout[] = "所选数据库来自更新版本的本程序，本版本不能引入它。数据格式：";
constexpr char kCopyFailed[] = "复制数据库时出错：";

// What every file of this program has had since the first edition.
constexpr std::array<const char*, 7> kBaseTables = {"newstab",  "keystrings", "clstab",   "sysset",
                                                    "blogstab", "weblink",    "stockview"};

ImportOutcome Refused(std::string message) {
  return {ImportOutcome::Kind::Refused, std::move(message), {}};
}
ImportOutcome RefusedWith(const std::string& reason) {
  return Refused(kImportFailed + reason);
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

enum class FileFormat { Sqlite, Jet, Other };

FileFormat FormatOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::array<char, 32> head{};
  in.read(head.data(), head.size());
  const std::string bytes(head.data(), static_cast<std::size_t>(in.gcount()));
  if (bytes.size() >= 16 && bytes.compare(0, 16, std::string("SQLite format 3\0", 16)) == 0)
    return FileFormat::Sqlite;
  // Access files: "Standard Jet DB" (.mdb) or "Standard ACE DB" (.accdb) from byte 4.
  if (bytes.size() >= 19 &&
      (bytes.compare(4, 15, "Standard Jet DB") == 0 || bytes.compare(4, 15, "Standard ACE DB") == 0))
    return FileFormat::Jet;
  return FileFormat::Other;
}

// The chosen file, opened only for reading: nothing is ever written to it.
class SourceConnection {
public:
  explicit SourceConnection(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      error_ = db_ ? sqlite3_errmsg(db_) : "cannot open";
    } else {
      DistrustSchema(db_);
      sqlite3_busy_timeout(db_, 10000);
    }
  }
  ~SourceConnection() { sqlite3_close_v2(db_); }
  SourceConnection(const SourceConnection&) = delete;
  SourceConnection& operator=(const SourceConnection&) = delete;

  sqlite3* handle() const { return error_.empty() ? db_ : nullptr; }
  const std::string& error() const { return error_; }

  std::optional<std::int64_t> QueryInt(const char* sql, const char* text = nullptr) const {
    sqlite3_stmt* statement = nullptr;
    std::optional<std::int64_t> value;
    if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) == SQLITE_OK) {
      if (text) sqlite3_bind_text(statement, 1, text, -1, SQLITE_STATIC);
      if (sqlite3_step(statement) == SQLITE_ROW) value = sqlite3_column_int64(statement, 0);
    }
    sqlite3_finalize(statement);
    return value;
  }

private:
  sqlite3* db_ = nullptr;
  std::string error_;
};

// The copy of the chosen file whose rows come across; it is never put in place.
constexpr char kRowsFile[] = "news_import_rows.tmp";

void RemoveFile(const std::string& path) {
  for (const char* side : {"", "-wal", "-shm", "-journal"})
    std::remove((path + side).c_str());
}

void RemoveStaging(const std::string& appDir) {
  RemoveFile(appDir + kImportStagingFile);
  RemoveFile(appDir + kRowsFile);
}

// Everything that can tell the file is not for us, before anything is copied.
std::string CheckSource(const SourceConnection& source) {
  if (!source.handle()) return kCheckFailedMessage + source.error();
  const CheckOutcome check = QuickCheck(source.handle());
  if (check.kind != CheckOutcome::Kind::Sound) return kCheckFailedMessage + check.report;
  std::string missing;
  for (const char* table : kBaseTables) {
    const auto found = source.QueryInt("SELECT count(*) FROM sqlite_master WHERE type='table' AND name=? "
                                       "COLLATE NOCASE",
                                       table);
    if (!found) return kCheckFailedMessage + std::string(sqlite3_errmsg(source.handle()));
    if (*found == 0) missing += (missing.empty() ? "" : ",") + std::string(table);
  }
  if (!missing.empty()) return kNotOurs + missing;
  const auto layout = source.QueryInt("PRAGMA user_version");
  if (layout && *layout > kLayoutVersion) return kNewerLayout + std::to_string(*layout);
  return {};
}

// The engine's online copy reads one consistent state of the file, its log included.
std::string CopyInto(const SourceConnection& source, const std::string& staged) {
  sqlite3* target = nullptr;
  std::string error;
  if (sqlite3_open_v2(staged.c_str(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    error = target ? sqlite3_errmsg(target) : "cannot create";
  } else if (sqlite3_backup* backup = sqlite3_backup_init(target, "main", source.handle(), "main")) {
    int rc = SQLITE_OK;
    for (int attempt = 0; attempt < 50; ++attempt) {
      rc = sqlite3_backup_step(backup, -1);
      if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED) break;
      sqlite3_sleep(100);
    }
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) error = sqlite3_errstr(rc);
  } else {
    error = sqlite3_errmsg(target);
  }
  if (sqlite3_close(target) != SQLITE_OK && error.empty()) error = "close failed";
  return error;
}

// Upgraded on the copy, so a failed upgrade leaves the user's file as it was.
// Only the rows of that copy come into the staged database, made by this
// build's own schema: nothing of the file's SQL comes along.
std::string PrepareStaged(const std::string& rows, const std::string& staged) {
  try {
    {
      Database copy(rows);
      StripToTables(copy);
      std::string error;
      if (!UpgradeDatabase(copy, &error)) return kUpgradeFailedMessage + error;
    }
    RebuildFromRows(staged, rows);
    RemoveFile(rows);
    Database db(staged);
    if (const CheckOutcome check = QuickCheck(db); check.kind != CheckOutcome::Kind::Sound)
      return kCheckFailedMessage + check.report;
    db.Checkpoint();
  } catch (const std::exception& e) {
    return kCopyFailed + std::string(e.what());
  }
  // Closed: the log is folded in and gone. On the disk before it takes a name.
  const int fd = ::open(staged.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
  struct stat info {};
  if (::stat((staged + "-wal").c_str(), &info) == 0 && info.st_size > 0) return kCopyFailed + staged + "-wal";
  return {};
}

template <class Hook> void Call(const Hook& hook) noexcept {
  try {
    if (hook) hook();
  } catch (...) {
    // A hook that fails leaves things as they are; the swap finds any writer left.
  }
}

ImportOutcome Import(const std::string& appDir, const std::string& source, const ImportHooks& hooks) {
  const std::string current = appDir + kDatabaseFile;
  const std::string staged = appDir + kImportStagingFile;

  // The same file under any name (a link, a relative path, "//", "./") is the live database.
  struct stat chosen {};
  if (source.empty() || ::stat(source.c_str(), &chosen) != 0) {
    if (source.empty() || errno == ENOENT || errno == ENOTDIR) return Refused(source + kImportMissing);
    return RefusedWith(source + ": " + std::strerror(errno));
  }
  struct stat live {};
  if (::stat(current.c_str(), &live) != 0) return RefusedWith(current + kImportMissing);
  if (SameFile(chosen, live)) return Refused(kImportSelfRefused);
  if (S_ISDIR(chosen.st_mode)) return RefusedWith(kIsFolder + source);
  if (!S_ISREG(chosen.st_mode)) return RefusedWith(kNotAFile + source);
  for (const std::string& scratch : {staged, appDir + kRowsFile}) {
    struct stat staging {};
    if (::stat(scratch.c_str(), &staging) == 0 && SameFile(chosen, staging))
      return RefusedWith(kIsStaging + source);
  }

  switch (FormatOf(source)) {
  case FileFormat::Sqlite:
    break;
  case FileFormat::Jet:
    return RefusedWith(kJetFile);
  case FileFormat::Other:
    return RefusedWith(kNotSqlite);
  }

  RemoveStaging(appDir);
  const std::string rows = appDir + kRowsFile;
  {
    const SourceConnection opened(source);
    if (std::string reason = CheckSource(opened); !reason.empty()) return RefusedWith(reason);
    if (std::string error = CopyInto(opened, rows); !error.empty()) {
      RemoveStaging(appDir);
      return RefusedWith(kCopyFailed + error);
    }
  }
  if (std::string error = PrepareStaged(rows, staged); !error.empty()) {
    RemoveStaging(appDir);
    return RefusedWith(error);
  }

  Call(hooks.stopWriters);
  SwapOutcome swap;
  try {
    swap = SwapInDatabase(appDir, staged, NowStamp());
  } catch (const std::exception& e) {
    swap.error = e.what();
  }
  if (!swap.swapped) {
    RemoveStaging(appDir);
    Call(hooks.resumeWriters);
    return {ImportOutcome::Kind::Failed, kImportFailed + swap.error, {}};
  }
  // Opened and closed once, as the program will at its next start.
  try {
    Database check(current);
  } catch (const std::exception&) {
    // The file passed its check as the copy; the next start reports anything else.
  }
  return {ImportOutcome::Kind::Imported, kImportDone, swap.backupFile};
}

} // namespace

ImportOutcome ImportOldDatabase(const std::string& appDir, const std::string& source,
                                const ImportHooks& hooks) {
  try {
    return Import(appDir, source, hooks);
  } catch (const std::exception& e) {
    // Only the checks and the copy run before the swap, which catches its own.
    RemoveStaging(appDir);
    return {ImportOutcome::Kind::Refused, kImportFailed + std::string(e.what()), {}};
  }
}

} // namespace lanshan::store

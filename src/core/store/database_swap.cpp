#include "core/store/database_swap.h"

#include "core/store/startup_database.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace lanshan::store {

namespace fs = std::filesystem;

namespace {

constexpr char kInUse[] = "当前数据库正被其他程序使用，请先关闭它们：";
constexpr int kExclusiveAttempts = 30;
constexpr int kExclusivePauseMs = 100;

std::string Describe(const std::string& what, int err) {
  return what + ": " + std::strerror(err);
}

// Writes the file's (or folder's) data to the disk, so a rename that follows
// never points at data still in memory.
void SyncPath(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A name of news.mdb left by an import killed between its two steps is no
// backup of anything: it would follow every later change of the database.
void RemoveStaleLinks(const std::string& appDir, const struct stat& current) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(appDir, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("news_", 0) != 0 || name.size() < 9 || name.compare(name.size() - 4, 4, ".bak") != 0)
      continue;
    struct stat info {};
    if (::lstat(entry.path().c_str(), &info) == 0 && S_ISREG(info.st_mode) && SameFile(info, current))
      ::unlink(entry.path().c_str());
  }
}

// The exclusive hold on news.mdb: out of WAL (which needs every other
// connection gone, and leaves no log beside the file) and locked against
// newcomers until it closes.
class ExclusiveHold {
public:
  explicit ExclusiveHold(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      error_ = db_ ? sqlite3_errmsg(db_) : "cannot open";
      return;
    }
    sqlite3_busy_timeout(db_, 10000);
    for (int attempt = 0; attempt < kExclusiveAttempts; ++attempt) {
      if (JournalMode() == "delete") break;
      sqlite3_sleep(kExclusivePauseMs);
    }
    if (JournalMode() != "delete") {
      error_ = kInUse + std::string(sqlite3_errmsg(db_));
      return;
    }
    char* message = nullptr;
    if (sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, &message) != SQLITE_OK) {
      error_ = kInUse + std::string(message ? message : sqlite3_errmsg(db_));
      sqlite3_free(message);
      return;
    }
    held_ = true;
  }
  ~ExclusiveHold() {
    if (held_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db_);
  }
  ExclusiveHold(const ExclusiveHold&) = delete;
  ExclusiveHold& operator=(const ExclusiveHold&) = delete;

  bool held() const { return held_; }
  const std::string& error() const { return error_; }

private:
  // The mode after asking for "delete"; it stays "wal" while others read.
  std::string JournalMode() {
    sqlite3_stmt* statement = nullptr;
    std::string mode;
    if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode=DELETE", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      mode = text ? text : "";
    }
    sqlite3_finalize(statement);
    return mode;
  }

  sqlite3* db_ = nullptr;
  bool held_ = false;
  std::string error_;
};

// The second name of the current file: a hard link costs neither time nor
// space; where there are none, a copy made beside it and renamed into place.
std::string KeepCurrent(const std::string& current, const std::string& backup) {
  if (::link(current.c_str(), backup.c_str()) == 0) return {};
  const int err = errno;
  if (err == EEXIST) return Describe(backup, err);
  const std::string partial = backup + ".partial";
  std::error_code ec;
  fs::copy_file(current, partial, fs::copy_options::overwrite_existing, ec);
  if (!ec) {
    SyncPath(partial);
    fs::rename(partial, backup, ec);
  }
  if (!ec) return {};
  std::error_code ignored;
  fs::remove(partial, ignored);
  return backup + ": " + ec.message();
}

} // namespace

std::string NowStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16] = {};
  std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local);
  return text;
}

SwapOutcome SwapInDatabase(const std::string& appDir, const std::string& prepared, const std::string& stamp) {
  SwapOutcome outcome;
  const std::string current = appDir + kDatabaseFile;
  const std::string backupName = "news_" + stamp + ".bak";
  const std::string backup = appDir + backupName;

  ExclusiveHold hold(current);
  if (!hold.held()) {
    outcome.error = hold.error();
    return outcome;
  }
  // Out of WAL the engine has folded and removed the log; one still there
  // would be replayed into the imported file and spoil it.
  struct stat info {};
  for (const char* side : {"-wal", "-shm"}) {
    const std::string path = current + side;
    if (::stat(path.c_str(), &info) != 0) continue;
    if (info.st_size > 0 && side[1] == 'w') {
      outcome.error = kInUse + path;
      return outcome;
    }
    ::unlink(path.c_str());
  }
  if (::stat(current.c_str(), &info) != 0) {
    outcome.error = Describe(current, errno);
    return outcome;
  }
  RemoveStaleLinks(appDir, info);

  if (std::string error = KeepCurrent(current, backup); !error.empty()) {
    outcome.error = error;
    return outcome;
  }
  SyncPath(appDir);
  if (::rename(prepared.c_str(), current.c_str()) != 0) {
    outcome.error = Describe(prepared + " -> " + current, errno);
    // The backup name was only a second name; the database stays where it was.
    ::unlink(backup.c_str());
    return outcome;
  }
  SyncPath(appDir);
  outcome.swapped = true;
  outcome.backupFile = backupName;
  return outcome;
}

} // namespace lanshan::store

#include "core/maintenance/compaction.h"

#include "core/store/database.h"
#include "core/store/startup_database.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace lanshan::maintenance {

namespace {

namespace fs = std::filesystem;
using Connection = std::unique_ptr<sqlite3, store::ConnectionCloser>;
using Clock = std::chrono::steady_clock;

// Long enough for a passing lock; a program that keeps the file open is not waited out.
constexpr int kBusyWaitMs = 1000;
constexpr int kProgressEveryInstructions = 20000;
constexpr auto kProgressInterval = std::chrono::milliseconds(100);
constexpr int kCopyStarts = 20;
constexpr int kCopyEnds = 60;

class Failure : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

[[noreturn]] void FailWithErrno(const std::string& what, int err) {
  throw Failure(what + ": " + std::strerror(err));
}

void RemoveIfPresent(const std::string& path) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) FailWithErrno(path, errno);
}

// An interrupted compaction leaves its target behind; the engine refuses to
// write into a file that is not empty.
void RemoveCompactedFile(const std::string& path) {
  for (const char* side : {"-journal", "-wal", "-shm"})
    RemoveIfPresent(path + side);
  RemoveIfPresent(path);
}

std::string QueryText(sqlite3* db, const char* sql) {
  store::Statement statement(db, sql);
  return statement.Step() ? statement.Text(0) : std::string();
}

void Execute(sqlite3* db, const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string message = error ? error : sqlite3_errmsg(db);
    sqlite3_free(error);
    throw Failure(message);
  }
}

std::uintmax_t SizeOf(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? static_cast<std::uintmax_t>(info.st_size) : 0;
}

void SyncPath(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) FailWithErrno(path, errno);
  const int rc = ::fsync(fd);
  const int err = errno;
  ::close(fd);
  if (rc != 0) FailWithErrno(path, err);
}

// Opens news.mdb so that nobody else reads or writes it until it is closed.
Connection OpenAlone(const std::string& path) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  Connection db(raw);
  if (rc != SQLITE_OK) throw Failure(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
  sqlite3_extended_result_codes(db.get(), 1);
  sqlite3_busy_timeout(db.get(), kBusyWaitMs);
  // Leaving the log mode needs every other connection closed, and folds the
  // log into the file: afterwards no -wal belongs to it.
  if (QueryText(db.get(), "PRAGMA journal_mode=DELETE") != "delete")
    throw Failure("news.mdb is in use by another connection");
  // From the first write on, the exclusive lock is kept until the close: no
  // other process can slip a change in after the copy was taken.
  Execute(db.get(), "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;");
  return db;
}

struct CopyProgress {
  CompactionView* view = nullptr;
  std::string target;
  std::uintmax_t expected = 1;
  Clock::time_point next;
  int shown = kCopyStarts;
};

int ReportCopyProgress(void* context) {
  auto& progress = *static_cast<CopyProgress*>(context);
  const auto now = Clock::now();
  if (now < progress.next) return 0;
  progress.next = now + kProgressInterval;
  const std::uintmax_t written = std::min(SizeOf(progress.target), progress.expected);
  const int position = kCopyStarts + static_cast<int>((kCopyEnds - kCopyStarts) * written /
                                                      std::max<std::uintmax_t>(progress.expected, 1));
  progress.shown = std::max(progress.shown, std::min(position, kCopyEnds - 1));
  // Called from inside the engine: nothing may be thrown through it.
  try {
    progress.view->Position(progress.shown);
  } catch (...) {
  }
  return 0;
}

void WriteCompactedCopy(sqlite3* db, const std::string& target, std::uintmax_t expected,
                        CompactionView& view) {
  CopyProgress progress{&view, target, expected, Clock::now() + kProgressInterval, kCopyStarts};
  sqlite3_progress_handler(db, kProgressEveryInstructions, ReportCopyProgress, &progress);
  try {
    store::Statement vacuum(db, "VACUUM INTO ?");
    vacuum.Bind(1, target);
    vacuum.Run();
  } catch (const std::exception& e) {
    sqlite3_progress_handler(db, 0, nullptr, nullptr);
    throw Failure(std::string("VACUUM INTO: ") + e.what());
  }
  sqlite3_progress_handler(db, 0, nullptr, nullptr);
  // The engine does not flush the copy; it must be on disk before its name
  // replaces the only other copy.
  SyncPath(target, O_RDONLY);
}

} // namespace

CompactionResult CompactDatabaseFile(const std::string& appDir, CompactionView& view) {
  CompactionResult result;
  try {
    std::error_code ec;
    // A linked news.mdb is compacted where it lies, so the rename stays on its file system.
    const fs::path database = fs::canonical(appDir + store::kDatabaseFile, ec);
    if (ec) throw Failure(appDir + store::kDatabaseFile + ": " + ec.message());
    const std::string databasePath = database.string();
    const std::string folder = database.parent_path().string();
    const std::string target = (database.parent_path() / kCompactedFile).string();

    RemoveCompactedFile(target);
    view.Position(15);
    Connection db = OpenAlone(databasePath);
    result.bytesBefore = SizeOf(databasePath);
    view.Position(kCopyStarts);
    try {
      WriteCompactedCopy(db.get(), target, result.bytesBefore, view);
    } catch (...) {
      std::error_code ignored;
      fs::remove(target, ignored);
      throw;
    }
    view.Position(kCopyEnds);

    // A process that opened news.mdb before this point keeps the replaced file,
    // which the engine then refuses to change (it checks that its file still
    // has its name), so nothing written there is lost without a word.
    if (::rename(target.c_str(), databasePath.c_str()) != 0) {
      const int err = errno;
      std::error_code ignored;
      fs::remove(target, ignored);
      FailWithErrno(std::string(kCompactedFile) + " -> " + store::kDatabaseFile, err);
    }
    result.compacted = true;
    // The new name must survive a power cut too; a folder that cannot be
    // synced still has the rename done.
    try {
      SyncPath(folder, O_RDONLY | O_DIRECTORY);
    } catch (const Failure&) {
    }
    db.reset();
    view.Position(80);
    RemoveCompactedFile(target);
    result.bytesAfter = SizeOf(databasePath);
    view.Position(100);
  } catch (const std::exception& e) {
    result.error = e.what();
  }
  return result;
}

} // namespace lanshan::maintenance

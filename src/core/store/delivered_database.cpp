#include "core/store/delivered_database.h"

#include "core/store/database.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>

namespace lanshan::store {

namespace detail {
extern const std::string_view kDeliveredSql;
} // namespace detail

namespace {

void RemoveQuietly(const std::string& path) {
  std::remove(path.c_str());
  std::remove((path + "-wal").c_str());
  std::remove((path + "-shm").c_str());
  std::remove((path + "-journal").c_str());
}

} // namespace

void CreateDeliveredDatabase(const std::string& path) {
  // O_EXCL makes "refuse an existing file" and "create it" one step, so a file
  // that appears in between is never overwritten.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    const int err = errno;
    if (err == EEXIST) throw DatabaseError("数据库文件已存在,不会覆盖: " + path);
    throw DatabaseError("无法创建数据库文件 " + path + ": " + std::strerror(err));
  }
  ::close(fd);

  try {
    Database db(path, Database::OpenMode::ExistingOnly);
    Transaction transaction(db);
    db.ExecuteScript(detail::kDeliveredSql);
    transaction.Commit();
  } catch (...) {
    // The file is ours and holds nothing usable; leave no half-made database.
    RemoveQuietly(path);
    throw;
  }
}

} // namespace lanshan::store

#pragma once
// Shared by the maintenance tests: program folders with real databases, a look
// at everything a database holds, and running a piece of work in a child
// process (without root, or with a file-size limit as on a full disk).

#include "core/store/database.h"
#include "core/store/database_check.h"
#include "core/store/delivered_database.h"
#include "core/store/startup_database.h"
#include "core/store/upgrade.h"
#include "store/store_test_support.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <optional>
#include <string>

namespace lanshan::maintenance::testing {

using store::testing::DataDump;
using store::testing::Exists;
using store::testing::ListDir;
using store::testing::ReadBytes;
using store::testing::TempDir;
using store::testing::WriteBytes;

// An upgraded news.mdb at `path` with `items` news items of about `itemBytes`
// bytes each; every `dropEvery`-th item is deleted again, leaving free pages
// for a compaction to give back.
inline void MakeNewsDatabase(const std::string& path, int items, int itemBytes, int dropEvery = 0) {
  store::CreateDeliveredDatabase(path);
  store::Database db(path);
  std::string error;
  ASSERT_TRUE(store::UpgradeDatabase(db, &error)) << error;
  {
    store::Transaction transaction(db);
    auto insert = db.Prepare("INSERT INTO newstab(keyword, newstype, title, bt, url, dtime, nrzy) "
                             "VALUES('股票', '新闻', ?, ?, ?, '2026-12-01 08:00:00', ?)");
    for (int i = 0; i < items; ++i) {
      const std::string n = std::to_string(i);
      insert.BindAll("标题" + n, "标题" + n, "http://news.example/" + n,
                     std::string(itemBytes, 'a' + i % 26));
      insert.Run();
    }
    transaction.Commit();
  }
  if (dropEvery > 0) db.Execute("DELETE FROM newstab WHERE id % ? = 0", dropEvery);
  db.Checkpoint();
}

// Whole and readable: the engine's quick check passes and every row reads.
inline std::string WholeDatabaseDump(const std::string& path) {
  store::Database db(path);
  const auto check = store::QuickCheck(db);
  if (check.kind != store::CheckOutcome::Kind::Sound) return "damaged: " + check.report;
  return DataDump(db);
}

struct ChildOptions {
  bool unprivileged = false;           // drop to "nobody" when running as root
  std::optional<rlim_t> fileSizeLimit; // writes past it fail (EFBIG)
};

struct ChildResult {
  bool skipped = false; // the child could not take the options on
  std::string report;   // what `work` returned
};

// Runs `work` in a forked child and hands back what it returned. The test
// process keeps its own privileges and limits.
inline ChildResult RunInChild(const ChildOptions& options, const std::function<std::string()>& work) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) throw std::runtime_error("pipe");
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork");
  if (child == 0) {
    ::close(pipeFds[0]);
    if (options.unprivileged && ::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
      ::_exit(77);
    if (options.fileSizeLimit) {
      std::signal(SIGXFSZ, SIG_IGN);
      rlimit limit{};
      ::getrlimit(RLIMIT_FSIZE, &limit);
      limit.rlim_cur = *options.fileSizeLimit;
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(77);
    }
    const std::string report = work();
    const auto written = ::write(pipeFds[1], report.data(), report.size());
    ::_exit(written == static_cast<ssize_t>(report.size()) ? 0 : 1);
  }
  ::close(pipeFds[1]);
  ChildResult result;
  char buffer[512];
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
    result.report.append(buffer, static_cast<std::size_t>(n));
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status)) throw std::runtime_error("child did not end normally");
  result.skipped = WEXITSTATUS(status) == 77;
  return result;
}

} // namespace lanshan::maintenance::testing

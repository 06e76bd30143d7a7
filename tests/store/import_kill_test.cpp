// `lanshan-cli import-old` killed at many moments: news.mdb is always one
// whole database, the current one or the imported one, and nothing is lost.
#include "core/store/database_check.h"
#include "core/store/old_database_import.h"
#include "core/store/startup_database.h"

#include "import_fixture.h"
#include "store_test_support.h"
#include "support/cli_child.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace lanshan::store::testing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kItems = 4000;
constexpr int kKills = 24;

pid_t StartImport(const std::string& app, const std::string& source) {
  return ::lanshan::testing::StartCli({"import-old", app, source});
}

// Where the kill lands: after a share of a whole import's time, or as soon
// as the copy appears, the backup name appears, or the copy is renamed.
enum class Moment { AfterDelay, CopyAppears, BackupAppears, CopyRenamed };

// Still running; an ended child stays to be reaped by waitpid.
bool Alive(pid_t pid) {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

template <class Condition> void WaitUntil(pid_t pid, Condition condition) {
  while (!condition() && Alive(pid)) {
  }
}

void KillAt(Moment moment, pid_t pid, const std::string& app, Clock::duration delay) {
  const std::string copy = app + kImportStagingFile;
  switch (moment) {
  case Moment::AfterDelay:
    std::this_thread::sleep_for(delay);
    break;
  case Moment::CopyAppears:
    WaitUntil(pid, [&] { return Exists(copy); });
    std::this_thread::sleep_for(delay / 4);
    break;
  case Moment::BackupAppears:
    WaitUntil(pid, [&] { return !BackupNameIn(app).empty(); });
    break;
  case Moment::CopyRenamed:
    WaitUntil(pid, [&] { return Exists(copy); });
    WaitUntil(pid, [&] { return !Exists(copy); });
    break;
  }
  kill(pid, SIGKILL);
}

std::int64_t ItemCount(const std::string& path) {
  Database db(path);
  return db.QueryInt("select count(*) from newstab");
}

class ImportKillTest : public ::testing::Test {
protected:
  void SetUp() override {
    MakeMarkedDatabase(template_, kCurrentMark, true, kItems);
    MakeMarkedDatabase(source_, kOldMark, false, kItems);
    sourceBytes_ = ReadBytes(source_);
  }

  std::string FreshFolder(int run) {
    const std::string app = dir_.File("app" + std::to_string(run) + "/");
    fs::create_directories(app);
    fs::copy_file(template_, app + kDatabaseFile);
    return app;
  }

  TempDir dir_;
  std::string template_ = dir_.File("current.mdb");
  std::string source_ = dir_.File("old.mdb");
  std::string sourceBytes_;
};

TEST_F(ImportKillTest, NewsMdbIsAlwaysAWholeDatabase) {
  // How long a whole import takes here, so the kills spread over all of it.
  const std::string timed = FreshFolder(-1);
  const auto start = Clock::now();
  const pid_t first = StartImport(timed, source_);
  ASSERT_GT(first, 0);
  int status = 0;
  ASSERT_EQ(waitpid(first, &status, 0), first);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const auto whole = Clock::now() - start;

  int keptCurrent = 0;
  int imported = 0;
  for (int run = 0; run < kKills; ++run) {
    SCOPED_TRACE("kill " + std::to_string(run));
    const std::string app = FreshFolder(run);
    const pid_t pid = StartImport(app, source_);
    ASSERT_GT(pid, 0);
    KillAt(static_cast<Moment>(run % 4), pid, app, whole * (run / 4) / (kKills / 4));
    ASSERT_EQ(waitpid(pid, &status, 0), pid);

    const std::string current = app + kDatabaseFile;
    ASSERT_TRUE(Exists(current));
    {
      Database db(current);
      ASSERT_EQ(QuickCheck(db).kind, CheckOutcome::Kind::Sound);
    }
    const std::string mark = MarkOf(current);
    const std::string backup = BackupNameIn(app);
    if (mark == kCurrentMark) {
      ++keptCurrent;
      EXPECT_EQ(ItemCount(current), kItems);
      // The interrupted import can simply be run again.
      const ImportOutcome again = ImportOldDatabase(app, source_, {});
      ASSERT_EQ(again.kind, ImportOutcome::Kind::Imported) << again.message;
      EXPECT_EQ(MarkOf(app + again.backupFile), kCurrentMark);
      EXPECT_EQ(ItemCount(app + again.backupFile), kItems);
    } else {
      ++imported;
      ASSERT_EQ(mark, kOldMark);
      ASSERT_FALSE(backup.empty());
      EXPECT_EQ(MarkOf(app + backup), kCurrentMark);
      EXPECT_EQ(ItemCount(app + backup), kItems);
    }
    EXPECT_EQ(ItemCount(current), kItems);
    EXPECT_EQ(MarkOf(current), kOldMark);
    EXPECT_EQ(ReadBytes(source_), sourceBytes_);
  }
  EXPECT_GT(keptCurrent, 0);
  EXPECT_GT(imported, 0);
  RecordProperty("killed_before_swap", keptCurrent);
  RecordProperty("killed_after_swap", imported);
  std::printf("kills: %d before the swap, %d after it\n", keptCurrent, imported);
}

} // namespace
} // namespace lanshan::store::testing

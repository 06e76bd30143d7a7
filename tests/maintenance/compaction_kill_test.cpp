// The compaction killed at every kind of moment: news.mdb must always be a
// whole database holding every row, and the next run must finish the job.
#include "maintenance_test_support.h"
#include "support/cli_child.h"

#include "core/maintenance/compaction.h"

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace lanshan::maintenance::testing {
namespace {

namespace fs = std::filesystem;

pid_t StartCompaction(const std::string& dir) {
  return ::lanshan::testing::StartCli({"compact", dir, "--force"});
}

// Waits for the child; true when it ended by itself.
bool Reap(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status);
}

TEST(CompactionKillTest, KilledAtAnyMomentLeavesAWholeDatabaseWithEveryRow) {
  TempDir original;
  MakeNewsDatabase(original.File("news.mdb"), 4000, 1500, 2);
  const std::string dump = WholeDatabaseDump(original.File("news.mdb"));

  // How long one whole run takes here, to spread the kills over it.
  TempDir timing;
  fs::copy_file(original.File("news.mdb"), timing.File("news.mdb"));
  const auto started = std::chrono::steady_clock::now();
  const pid_t whole = StartCompaction(timing.path());
  ASSERT_GT(whole, 0);
  ASSERT_TRUE(Reap(whole));
  const auto runTime = std::chrono::steady_clock::now() - started;
  ASSERT_EQ(WholeDatabaseDump(timing.File("news.mdb")), dump);

  constexpr int kKills = 24;
  int killedMidway = 0;
  for (int i = 0; i < kKills; ++i) {
    SCOPED_TRACE("kill " + std::to_string(i));
    TempDir dir;
    fs::copy_file(original.File("news.mdb"), dir.File("news.mdb"));
    const pid_t child = StartCompaction(dir.path());
    ASSERT_GT(child, 0);
    // From straight after the start to a little past the end of a whole run.
    std::this_thread::sleep_for(runTime * i / (kKills - 4));
    ::kill(child, SIGKILL);
    if (!Reap(child)) ++killedMidway;

    EXPECT_EQ(WholeDatabaseDump(dir.File("news.mdb")), dump);
    // A later start finishes what was cut off.
    const pid_t again = StartCompaction(dir.path());
    ASSERT_GT(again, 0);
    ASSERT_TRUE(Reap(again));
    EXPECT_EQ(WholeDatabaseDump(dir.File("news.mdb")), dump);
    EXPECT_FALSE(Exists(dir.File(kCompactedFile)));
  }
  // The early kills land inside a run even on a loaded machine; without them
  // the test would prove nothing.
  EXPECT_GE(killedMidway, kKills / 4);
}

} // namespace
} // namespace lanshan::maintenance::testing

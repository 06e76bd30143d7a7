// The process list: names taken from /proc, processes that end while it is read.
#include "core/market/running_processes.h"
#include "market_test_support.h"
#include "support/table_cases.h"

#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>

namespace lanshan::market::testing {
namespace {

namespace fs = std::filesystem;

// One ProgramFileName case: the test name, the input path and the expected last component.
struct FileNameCase {
  const char* name;
  const char* path;
  const char* fileName;
};

// Both '/' and '\' act as separators, so Windows-style paths given to Wine also split, as does a
// mixed path. A trailing separator or an empty input gives "".
const FileNameCase kFileNameCases[] = {
    {"UnixPath", "/opt/tdx/TdxW", "TdxW"},
    {"WineArgument", "C:\\new_tdx\\TdxW.exe", "TdxW.exe"},
    {"MixedSeparators", "Z:\\home/u\\a b.exe", "a b.exe"},
    {"BareName", "TdxW", "TdxW"},
    {"FolderOnly", "/opt/tdx/", ""},
    {"Empty", "", ""},
};

class ProgramFileNameTest : public ::testing::TestWithParam<FileNameCase> {};

TEST_P(ProgramFileNameTest, TakesThePartAfterTheLastSeparator) {
  EXPECT_EQ(ProgramFileName(GetParam().path), GetParam().fileName);
}

INSTANTIATE_TEST_SUITE_P(Paths, ProgramFileNameTest, ::testing::ValuesIn(kFileNameCases),
                         test_support::CaseName);

// A /proc look-alike: one process of each kind the walk meets.
class FakeProcTest : public ::testing::Test {
protected:
  // Builds one pid folder under root_ holding stat, comm and cmdline. It adds the exe symlink only
  // when exe is non-empty, because a missing link is how a process with no readable executable
  // looks.
  void Process(const std::string& pid, const std::string& stat, const std::string& comm,
               const std::string& cmdline, const std::string& exe) {
    const std::string dir = root_.File(pid);
    fs::create_directories(dir);
    WriteText(dir + "/stat", stat, 0644);
    WriteText(dir + "/comm", comm, 0644);
    WriteText(dir + "/cmdline", cmdline, 0644);
    if (!exe.empty()) fs::create_symlink(exe, dir + "/exe");
  }
  TempFolder root_;
};

TEST_F(FakeProcTest, ReadsTheExecutableAndNamesAndSkipsWhatIsNotRunning) {
  using namespace std::string_literals;
  // cmdline is NUL-separated, so the s literal keeps the embedded \0. Its argv[0], a backslash
  // path, gives argvName "TdxW.exe".
  Process("100", "100 (TdxW.exe) S 1 100", "TdxW.exe\n", "C:\\tdx\\TdxW.exe\0-x\0"s,
          "/usr/bin/wine64-preloader");
  // The comm holds ") b", so the state must be read after the last ')' in stat. The link target's
  // " (deleted)" suffix is dropped from exePath.
  Process("42", "42 (a) b) R 1 42", "a) b\n", "/opt/a/b\0"s, "/opt/a/b (deleted)");
  // State Z is skipped. Folder 300 has no files, self is not numeric, and 55 is kept with an empty
  // exePath. Of the six entries, only 42, 55 and 100 remain.
  Process("7", "7 (sh) Z 1 7", "sh\n", "", "");             // a zombie
  fs::create_directories(root_.File("300"));                // ended while walked
  Process("55", "55 (kworker) S 2 0", "kworker\n", "", ""); // no executable to read
  fs::create_directories(root_.File("self"));

  // Directory order is unspecified, so the fixed indices show that the list comes back sorted by
  // ascending pid.
  const std::vector<RunningProcess> list = ListRunningProcesses(root_.path());
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].pid, 42);
  EXPECT_EQ(list[0].exePath, "/opt/a/b");
  EXPECT_EQ(list[0].name, "a) b");
  EXPECT_EQ(list[0].argvName, "b");
  EXPECT_EQ(list[1].pid, 55);
  EXPECT_EQ(list[1].exePath, "");
  EXPECT_EQ(list[1].argvName, "");
  EXPECT_EQ(list[2].pid, 100);
  EXPECT_EQ(list[2].exePath, "/usr/bin/wine64-preloader");
  EXPECT_EQ(list[2].name, "TdxW.exe");
  EXPECT_EQ(list[2].argvName, "TdxW.exe");
}

// A read that fails (here a folder; a process that ends while it is read
// fails the same way) leaves that name out instead of throwing.
TEST_F(FakeProcTest, AFailedReadLeavesTheNameOut) {
  Process("200", "200 (TdxW) S 1 200", "TdxW\n", "", "/opt/tdx/TdxW");
  // Replacing cmdline with a folder only empties argvName, so pid 200 stays. Doing the same to
  // stat drops pid 201 entirely.
  fs::remove(root_.File("200/cmdline"));
  fs::create_directory(root_.File("200/cmdline"));
  Process("201", "201 (x) S 1 201", "x\n", "", "");
  fs::remove(root_.File("201/stat"));
  fs::create_directory(root_.File("201/stat"));

  std::vector<RunningProcess> list;
  ASSERT_NO_THROW(list = ListRunningProcesses(root_.path()));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].pid, 200);
  EXPECT_EQ(list[0].exePath, "/opt/tdx/TdxW");
  EXPECT_EQ(list[0].name, "TdxW");
  EXPECT_EQ(list[0].argvName, "");
}

// A root that does not exist gives an empty list rather than an exception.
TEST(RunningProcessesTest, AMissingRootGivesAnEmptyList) {
  EXPECT_TRUE(ListRunningProcesses("/nonexistent-proc-root").empty());
}

TEST(RunningProcessesTest, ListsThisVeryProcess) {
  const std::vector<RunningProcess> list = ListRunningProcesses();
  const auto self = std::find_if(list.begin(), list.end(), [](const auto& p) { return p.pid == ::getpid(); });
  ASSERT_NE(self, list.end());
  // exePath is the resolved path, so it equals the canonical target of /proc/self/exe.
  EXPECT_EQ(self->exePath, fs::canonical("/proc/self/exe").string());
  EXPECT_EQ(ProgramFileName(self->exePath), "market_tests");
  EXPECT_EQ(self->name, "market_tests");
  EXPECT_EQ(self->argvName, "market_tests");
}

// Processes ending in numbers while the list is walked never break it.
TEST(RunningProcessesTest, WalksWhileProcessesComeAndGo) {
  std::atomic<bool> stop{false};
  // The churn thread forks children that exit at once and reaps them, so pid folders vanish during
  // the walks. Each of the 30 walks must still return a non-empty list.
  std::thread churn([&] {
    while (!stop) {
      const pid_t child = ::fork();
      if (child == 0) ::_exit(0);
      if (child > 0) ::waitpid(child, nullptr, 0);
    }
  });
  for (int i = 0; i < 30; ++i)
    EXPECT_FALSE(ListRunningProcesses().empty());
  stop = true;
  churn.join();
}

} // namespace
} // namespace lanshan::market::testing

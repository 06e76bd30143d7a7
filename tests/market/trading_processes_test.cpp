// The trading-program keys on real processes: stand-in programs of a unique
// name, started, found instead of started twice, and ended.
#include "core/market/trading_program.h"
#include "idle_program.h"
#include "market_test_support.h"

#include <filesystem>
#include <fstream>

namespace lanshan::market::testing {
namespace {

pid_t ParentOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t close = stat.rfind(')');
  return close == std::string::npos ? -1 : static_cast<pid_t>(std::atoi(stat.c_str() + close + 4));
}

class TradingProcessesTest : public ::testing::Test {
protected:
  // The program in a folder whose name a shell would take apart.
  void SetUp() override {
    folder_ = root_.File("trading 'soft' \"x\" $(touch pwned) ;");
    std::filesystem::create_directory(folder_);
    program_ = folder_ + "/" + name_;
    WriteIdleProgram(program_);
  }

  TempFolder root_;
  std::string name_ = UniqueProgramName();
  CopiesCleanup cleanup_{name_};
  std::string folder_;
  std::string program_;
  SystemProcessTable processes_;
};

TEST_F(TradingProcessesTest, StartsADetachedCopyOnlyOnce) {
  const TradingOutcome started = StartOrRaiseTradingProgram(program_, processes_, nullptr);
  ASSERT_EQ(started.kind, TradingOutcome::Kind::Started) << started.message;
  ASSERT_EQ(started.pids.size(), 1u);
  ASSERT_TRUE(WaitFor([&] { return PidsNamed(name_) == started.pids; }));
  // Not our child: it outlives us and never lingers as our zombie.
  EXPECT_NE(ParentOf(started.pids[0]), ::getpid());
  EXPECT_FALSE(std::filesystem::exists(root_.File("pwned")));
  EXPECT_FALSE(std::filesystem::exists("pwned"));

  const TradingOutcome again = StartOrRaiseTradingProgram(program_, processes_, nullptr);
  EXPECT_EQ(again.kind, TradingOutcome::Kind::AlreadyRunning);
  EXPECT_EQ(again.pids, started.pids);
  EXPECT_EQ(PidsNamed(name_), started.pids);
}

TEST_F(TradingProcessesTest, ClosingEndsEveryCopy) {
  for (int i = 0; i < 3; ++i)
    ASSERT_GT(StartDetached(program_).pid, 0);
  ASSERT_TRUE(WaitFor([&] { return PidsNamed(name_).size() == 3; }));

  // The setting may name the program through a link.
  const std::string link = root_.File("link");
  std::filesystem::create_symlink(program_, link);
  const TradingOutcome closed = CloseTradingProgram(link, processes_);
  EXPECT_EQ(closed.kind, TradingOutcome::Kind::Closed);
  EXPECT_EQ(closed.pids.size(), 3u);
  EXPECT_TRUE(WaitFor([&] { return PidsNamed(name_).empty(); }));
  EXPECT_TRUE(CloseTradingProgram(program_, processes_).pids.empty());
}

// A program of the same name from elsewhere has the copies' process name and
// argv[0]; it is no copy and is neither ended nor taken for a running copy.
TEST_F(TradingProcessesTest, AStrangerNamedLikeTheProgramIsLeftAlone) {
  const std::string elsewhere = root_.File("elsewhere");
  std::filesystem::create_directory(elsewhere);
  WriteIdleProgram(elsewhere + "/" + name_);
  const pid_t stranger = StartDetached(elsewhere + "/" + name_).pid;
  ASSERT_GT(stranger, 0);
  const pid_t copy = StartDetached(program_).pid;
  ASSERT_GT(copy, 0);
  ASSERT_TRUE(WaitFor([&] { return PidsNamed(name_).size() == 2; }));

  const TradingOutcome closed = CloseTradingProgram(program_, processes_);
  EXPECT_EQ(closed.pids, std::vector<pid_t>{copy});
  ASSERT_TRUE(WaitFor([&] { return PidsNamed(name_) == std::vector<pid_t>{stranger}; }));

  // Not taken for a running copy: F1 starts one.
  const TradingOutcome started = StartOrRaiseTradingProgram(program_, processes_, nullptr);
  ASSERT_EQ(started.kind, TradingOutcome::Kind::Started);
  ASSERT_TRUE(WaitFor([&] { return PidsNamed(name_).size() == 2; }));
  EXPECT_EQ(CloseTradingProgram(program_, processes_).pids, started.pids);
  EXPECT_TRUE(WaitFor([&] { return PidsNamed(name_) == std::vector<pid_t>{stranger}; }));
}

TEST_F(TradingProcessesTest, AProgramThatCannotStartIsSaid) {
  // Executable, but no format the system can run.
  WriteText(program_, "not a program\n", 0755);
  const TradingOutcome outcome = StartOrRaiseTradingProgram(program_, processes_, nullptr);
  EXPECT_EQ(outcome.kind, TradingOutcome::Kind::StartFailed);
  EXPECT_EQ(outcome.message, "启动交易软件出错:Exec format error");
  EXPECT_TRUE(PidsNamed(name_).empty());
}

TEST(StartDetachedTest, AMissingProgramIsReported) {
  const StartedProgram started = StartDetached("/nonexistent/jy-program");
  EXPECT_EQ(started.pid, 0);
  EXPECT_EQ(started.error, "No such file or directory");
}

} // namespace
} // namespace lanshan::market::testing

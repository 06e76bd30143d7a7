// The trading-program keys against a stand-in process table and desktop.
#include "core/market/trading_program.h"
#include "core/market/trading_program_match.h"
#include "idle_program.h"
#include "market_test_support.h"
#include "support/table_cases.h"

#include <map>

namespace lanshan::market::testing {
namespace {

struct MatchCase {
  const char* name;
  RunningProcess process;
  const char* jysoft;
  bool raise;
  bool close;
};

const MatchCase kMatchCases[] = {
    {"ExecutableName", {1, "TdxW", "", ""}, "/opt/tdx/TdxW", true, true},
    {"ProcessName", {1, "", "TdxW", ""}, "/opt/tdx/TdxW", true, true},
    {"WineArgument",
     {1, "wine64-preloader", "wine64-preloa", "TdxW.exe"},
     "/home/u/.wine/drive_c/tdx/TdxW.exe",
     true,
     true},
    {"OtherCaseClosesOnly", {1, "tdxw.EXE", "tdxw.EXE", "tdxw.EXE"}, "/opt/tdx/TdxW.exe", false, true},
    {"WholeTextClosesOnly", {1, "", "c:\\tdx\\tdxw.exe", ""}, "C:\\tdx\\TdxW.exe", false, true},
    {"LongerName", {1, "TdxW2", "TdxW2", "TdxW2"}, "/opt/tdx/TdxW", false, false},
    {"PrefixOnly", {1, "TdxW", "TdxW", "TdxW"}, "/opt/tdx/TdxW.exe", false, false},
    {"FolderInsteadOfProgram", {1, "", "", ""}, "/opt/tdx/", false, false},
    {"NameWithSpacesAndQuotes", {1, "", "", "my 'tdx\" x"}, "/opt/my 'tdx\" x", true, true},
};

class MatchTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchTest, RaisesOnExactNamesAndClosesIgnoringCase) {
  EXPECT_EQ(IsCopyToRaise(GetParam().process, GetParam().jysoft), GetParam().raise);
  EXPECT_EQ(IsCopyToClose(GetParam().process, GetParam().jysoft), GetParam().close);
}

INSTANTIATE_TEST_SUITE_P(Names, MatchTest, ::testing::ValuesIn(kMatchCases), test_support::CaseName);

class FakeProcesses : public ProcessTable {
public:
  std::vector<RunningProcess> List() override { return list; }
  bool Kill(pid_t pid) override {
    if (protectedPids.count(pid)) return false;
    killed.push_back(pid);
    return true;
  }
  StartedProgram Start(const std::string& program) override {
    started.push_back(program);
    return startResult;
  }

  std::vector<RunningProcess> list;
  std::map<pid_t, bool> protectedPids; // owned by another user
  std::vector<pid_t> killed;
  std::vector<std::string> started;
  StartedProgram startResult{4242, {}};
};

class FakeWindows : public TopLevelWindows {
public:
  WindowId FindShownWindow(pid_t pid) override {
    asked.push_back(pid);
    const auto it = shown.find(pid);
    return it == shown.end() ? 0 : it->second;
  }
  bool Activate(WindowId window) override {
    activated.push_back(window);
    return true;
  }

  std::map<pid_t, WindowId> shown;
  std::vector<pid_t> asked;
  std::vector<WindowId> activated;
};

class TradingProgramTest : public ::testing::Test {
protected:
  void SetUp() override {
    WriteIdleProgram(program_);
    processes_.list = {{10, "bash", "bash", "bash"},
                       {20, "TdxW", "TdxW", "TdxW"},
                       {30, "other", "other", "other"},
                       {40, "wine-preloader", "TdxW", "TdxW"}};
  }
  std::string Program() const { return program_; }

  TempFolder folder_;
  std::string program_ = folder_.File("TdxW");
  FakeProcesses processes_;
  FakeWindows windows_;
};

TEST_F(TradingProgramTest, RefusesAnUnusableSettingWithItsMessage) {
  WriteText(folder_.File("plain"), "data", 0644);
  std::filesystem::create_directory(folder_.File("dir"));
  const struct {
    std::string jysoft;
    TradingOutcome::Kind kind;
    std::string message;
  } cases[] = {
      {"", TradingOutcome::Kind::NotSet, "请先在系统设置中设置交易软件!"},
      {folder_.File("gone"), TradingOutcome::Kind::Missing,
       "交易软件:" + folder_.File("gone") + "不存在，请先在系统设置中设置交易软件!"},
      {folder_.File("dir"), TradingOutcome::Kind::NotRunnable,
       "交易软件:" + folder_.File("dir") + "不是可执行的程序，请先在系统设置中设置交易软件!"},
      {folder_.File("plain"), TradingOutcome::Kind::NotRunnable,
       "交易软件:" + folder_.File("plain") + "不是可执行的程序，请先在系统设置中设置交易软件!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.jysoft);
    const TradingOutcome outcome = StartOrRaiseTradingProgram(c.jysoft, processes_, &windows_);
    EXPECT_EQ(outcome.kind, c.kind);
    EXPECT_EQ(outcome.message, c.message);
  }
  EXPECT_TRUE(processes_.started.empty());
  EXPECT_TRUE(windows_.activated.empty());
}

TEST_F(TradingProgramTest, RaisesTheLastCopyThatShowsAWindow) {
  windows_.shown = {{20, 7}, {30, 8}};
  const TradingOutcome outcome = StartOrRaiseTradingProgram(Program(), processes_, &windows_);
  EXPECT_EQ(outcome.kind, TradingOutcome::Kind::Raised);
  EXPECT_EQ(outcome.window, 7u);
  EXPECT_EQ(windows_.asked, (std::vector<pid_t>{20, 40}));
  EXPECT_EQ(windows_.activated, (std::vector<WindowId>{7}));
  EXPECT_TRUE(processes_.started.empty());

  windows_.shown[40] = 9;
  windows_.activated.clear();
  EXPECT_EQ(StartOrRaiseTradingProgram(Program(), processes_, &windows_).window, 9u);
  EXPECT_EQ(windows_.activated, (std::vector<WindowId>{9}));
}

TEST_F(TradingProgramTest, StartsANewCopyWhenNoCopyShowsAWindow) {
  windows_.shown = {{30, 8}};
  const TradingOutcome outcome = StartOrRaiseTradingProgram(Program(), processes_, &windows_);
  EXPECT_EQ(outcome.kind, TradingOutcome::Kind::Started);
  EXPECT_EQ(outcome.pids, (std::vector<pid_t>{4242}));
  EXPECT_EQ(processes_.started, (std::vector<std::string>{Program()}));
  EXPECT_TRUE(windows_.activated.empty());
}

TEST_F(TradingProgramTest, WithoutADesktopLeavesARunningCopyAlone) {
  const TradingOutcome outcome = StartOrRaiseTradingProgram(Program(), processes_, nullptr);
  EXPECT_EQ(outcome.kind, TradingOutcome::Kind::AlreadyRunning);
  EXPECT_EQ(outcome.pids, (std::vector<pid_t>{20, 40}));
  EXPECT_TRUE(processes_.started.empty());

  processes_.list = {{30, "other", "other", "other"}};
  EXPECT_EQ(StartOrRaiseTradingProgram(Program(), processes_, nullptr).kind, TradingOutcome::Kind::Started);
}

TEST_F(TradingProgramTest, AFailedStartIsSaid) {
  processes_.list.clear();
  processes_.startResult = {0, "Exec format error"};
  const TradingOutcome outcome = StartOrRaiseTradingProgram(Program(), processes_, &windows_);
  EXPECT_EQ(outcome.kind, TradingOutcome::Kind::StartFailed);
  EXPECT_EQ(outcome.message, "启动交易软件出错:Exec format error");
}

TEST_F(TradingProgramTest, ClosingEndsEveryCopyItMaySignal) {
  processes_.list.push_back({50, "tdxw", "tdxw", "tdxw"});
  processes_.list.push_back({60, "TdxW", "TdxW", "TdxW"});
  processes_.list.push_back({::getpid(), "TdxW", "TdxW", "TdxW"});
  processes_.protectedPids[60] = true;
  const TradingOutcome outcome = CloseTradingProgram(Program(), processes_);
  EXPECT_EQ(outcome.kind, TradingOutcome::Kind::Closed);
  EXPECT_EQ(outcome.pids, (std::vector<pid_t>{20, 40, 50}));
  EXPECT_EQ(processes_.killed, (std::vector<pid_t>{20, 40, 50}));
  EXPECT_TRUE(outcome.message.empty());
}

TEST_F(TradingProgramTest, ClosingRefusesOnlyWhatIsNotThere) {
  // Nothing set: nothing done and nothing said.
  TradingOutcome outcome = CloseTradingProgram("", processes_);
  EXPECT_EQ(outcome.kind, TradingOutcome::Kind::NotSet);
  EXPECT_TRUE(outcome.message.empty());

  outcome = CloseTradingProgram(folder_.File("gone"), processes_);
  EXPECT_EQ(outcome.message, "交易软件:" + folder_.File("gone") + "不存在，请先在系统设置中设置交易软件!");
  std::filesystem::create_directory(folder_.File("TdxW.d"));
  EXPECT_EQ(CloseTradingProgram(folder_.File("TdxW.d"), processes_).kind, TradingOutcome::Kind::NotRunnable);
  EXPECT_TRUE(processes_.killed.empty());

  // A file that lost its execute permission still has copies to end.
  WriteText(folder_.File("TdxW"), "data", 0644);
  EXPECT_EQ(CloseTradingProgram(Program(), processes_).pids, (std::vector<pid_t>{20, 40}));
}

} // namespace
} // namespace lanshan::market::testing

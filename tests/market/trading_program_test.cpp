// The trading-program keys against a stand-in process table and desktop.
#include "core/market/desktop_session.h"
#include "core/market/launchers.h"
#include "core/market/trading_program.h"
#include "core/market/trading_program_match.h"
#include "idle_program.h"
#include "market_test_support.h"
#include "support/table_cases.h"

#include <map>

namespace lanshan::market::testing {
namespace {

// One IsCopyOf case: a process compared against the trading program's resolved path.
struct MatchCase {
  const char* name;
  RunningProcess process; // pid, executable, process name, argv[0] file name
  const char* realPath;   // of the trading program
  bool copy;
};

// A native copy needs exePath equal to realPath, letter case included, and names alone never
// count. Under a Wine loader (a preloader, wine or wine64), the process name or argv[0] is
// compared with the program's file name, ignoring case. A 15-character process name cut from a
// longer file name is matched through argv[0]. wineserver and python3 are no loaders, a loader
// process named like a program outside Wine is no copy, and an empty exePath never matches.
const MatchCase kMatchCases[] = {
    {"SameExecutable", {1, "/opt/tdx/TdxW", "x", "x"}, "/opt/tdx/TdxW", true},
    {"NamedLikeItOnly", {1, "/usr/bin/bash", "TdxW", "TdxW"}, "/opt/tdx/TdxW", false},
    {"SameNameElsewhere", {1, "/home/u/TdxW", "TdxW", "TdxW"}, "/opt/tdx/TdxW", false},
    {"OtherCaseIsOtherFile", {1, "/opt/tdx/tdxw", "tdxw", "tdxw"}, "/opt/tdx/TdxW", false},
    {"NamedLikeALauncher", {1, "/tmp/x/bash", "bash", "bash"}, "/usr/bin/bash", false},
    {"WinePreloader",
     {1, "/usr/lib/wine/wine64-preloader", "TdxW.exe", "TdxW.exe"},
     "/home/u/.wine/drive_c/tdx/TdxW.exe",
     true},
    {"WineOtherCase", {1, "/usr/bin/wine-preloader", "tdxw.EXE", ""}, "/w/drive_c/tdx/TdxW.exe", true},
    {"WineLongNameByArgument",
     {1, "/usr/bin/wine64", "HuaTaiSecuritie", "HuaTaiSecurities.exe"},
     "/w/HuaTaiSecurities.exe",
     true},
    {"WineLoader", {1, "/usr/lib/wine/wine", "", "TdxW.exe"}, "/w/TdxW.exe", true},
    {"WineOtherProgram",
     {1, "/usr/bin/wine64-preloader", "notepad.exe", "notepad.exe"},
     "/w/TdxW.exe",
     false},
    {"WineServer", {1, "/usr/bin/wineserver", "TdxW.exe", "TdxW.exe"}, "/w/TdxW.exe", false},
    {"NotALoader", {1, "/usr/bin/python3", "TdxW.exe", "TdxW.exe"}, "/w/TdxW.exe", false},
    {"NativeProgramNamedInWine", {1, "/usr/bin/wine64-preloader", "TdxW", "TdxW"}, "/opt/tdx/TdxW", false},
    {"UnreadableExecutable", {1, "", "TdxW", "TdxW"}, "/opt/tdx/TdxW", false},
    {"NoProgram", {1, "", "", ""}, "", false},
};

class MatchTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchTest, TellsCopiesByTheirExecutable) {
  EXPECT_EQ(IsCopyOf(GetParam().process, GetParam().realPath), GetParam().copy);
}

INSTANTIATE_TEST_SUITE_P(Processes, MatchTest, ::testing::ValuesIn(kMatchCases), test_support::CaseName);

// Serves list as the process table. Kill refuses pids in protectedPids and records every other
// pid. Start records the program and returns startResult, which defaults to pid 4242 with no
// error.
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
  // Records every pid asked about and returns its window from shown, with 0 meaning the pid shows
  // no window.
  WindowId FindShownWindow(pid_t pid) override {
    asked.push_back(pid);
    const auto it = shown.find(pid);
    return it == shown.end() ? 0 : it->second;
  }
  // Records each raised window and always reports success.
  bool Activate(WindowId window) override {
    activated.push_back(window);
    return true;
  }
  bool SeesEveryWindow() const override { return seesEveryWindow; }

  // When false, the desktop lists only some windows, so a copy with no listed window may still
  // show one.
  bool seesEveryWindow = true;
  std::map<pid_t, WindowId> shown;
  std::vector<pid_t> asked;
  std::vector<WindowId> activated;
};

class TradingProgramTest : public ::testing::Test {
protected:
  // The table holds two copies, 20 and 40, found by the resolved path. It also holds bash, other,
  // and 35, which is named like the program but runs perl.
  void SetUp() override {
    WriteIdleProgram(program_);
    // Copies are matched on the resolved executable, and the temp folder may lie behind a link, so
    // real_ is canonical.
    real_ = std::filesystem::canonical(program_).string();
    processes_.list = {{10, "/usr/bin/bash", "bash", "bash"},
                       {20, real_, "TdxW", "TdxW"},
                       {30, "/usr/bin/other", "other", "other"},
                       {35, "/usr/bin/perl", "TdxW", "TdxW"}, // named like it, not a copy
                       {40, real_, "TdxW", "TdxW"}};
  }
  std::string Program() const { return program_; }

  TempFolder folder_;
  std::string program_ = folder_.File("TdxW");
  std::string real_;
  FakeProcesses processes_;
  FakeWindows windows_;
};

// Each unusable setting gives its own kind and message before anything is started or raised. Empty
// gives NotSet and missing gives Missing. A directory or a non-executable file gives NotRunnable.
// A launcher by absolute path, a launcher by name in another folder, or a #! script gives
// Launcher.
TEST_F(TradingProgramTest, RefusesAnUnusableSettingWithItsMessage) {
  WriteText(folder_.File("plain"), "data", 0644);
  std::filesystem::create_directory(folder_.File("dir"));
  WriteIdleProgram(folder_.File("bash"));
  WriteText(folder_.File("run"), "#!/bin/sh\nexec /opt/tdx/TdxW\n", 0755);
  const std::string launcher = "是启动器、解释器或脚本，不是交易程序本身，请直接选择交易程序文件!";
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
      {"/usr/bin/env", TradingOutcome::Kind::Launcher, "交易软件:/usr/bin/env" + launcher},
      {folder_.File("bash"), TradingOutcome::Kind::Launcher, "交易软件:" + folder_.File("bash") + launcher},
      {folder_.File("run"), TradingOutcome::Kind::Launcher, "交易软件:" + folder_.File("run") + launcher},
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
  // Only the copies are asked, in list order 20 then 40, and the last copy with a window is
  // raised. With only 20 shown, window 7 is raised; once 40 shows 9, window 9 is raised instead.
  // Process 30's window 8 is never considered.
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
  // No copy shows a window, so one new copy is started, and its pid comes from startResult.
  windows_.shown = {{30, 8}};
  const TradingOutcome outcome = StartOrRaiseTradingProgram(Program(), processes_, &windows_);
  EXPECT_EQ(outcome.kind, TradingOutcome::Kind::Started);
  EXPECT_EQ(outcome.pids, (std::vector<pid_t>{4242}));
  EXPECT_EQ(processes_.started, (std::vector<std::string>{Program()}));
  EXPECT_TRUE(windows_.activated.empty());
}

TEST_F(TradingProgramTest, WithoutADesktopLeavesARunningCopyAlone) {
  // With no desktop (nullptr), any running copy gives AlreadyRunning with both copy pids and the
  // taskbar message. Once no copy remains, a new one is started.
  const TradingOutcome outcome = StartOrRaiseTradingProgram(Program(), processes_, nullptr);
  EXPECT_EQ(outcome.kind, TradingOutcome::Kind::AlreadyRunning);
  EXPECT_EQ(outcome.pids, (std::vector<pid_t>{20, 40}));
  EXPECT_EQ(outcome.message, "交易软件已在运行，请从任务栏切换到它!");
  EXPECT_TRUE(processes_.started.empty());

  processes_.list = {{30, "/usr/bin/other", "other", "other"}};
  EXPECT_EQ(StartOrRaiseTradingProgram(Program(), processes_, nullptr).kind, TradingOutcome::Kind::Started);
}

// On Wayland a copy may show a window X11 does not list: it is said to run.
TEST_F(TradingProgramTest, OnWaylandACopyWithoutAnX11WindowIsLeftAlone) {
  // When not every window is visible, a copy with no listed window gives AlreadyRunning instead of
  // a second copy. A copy with a listed window is still raised, and with no copies the program
  // starts with an empty message.
  windows_.seesEveryWindow = false;
  TradingOutcome outcome = StartOrRaiseTradingProgram(Program(), processes_, &windows_);
  EXPECT_EQ(outcome.kind, TradingOutcome::Kind::AlreadyRunning);
  EXPECT_EQ(outcome.message, "交易软件已在运行，请从任务栏切换到它!");
  EXPECT_EQ(outcome.pids, (std::vector<pid_t>{20, 40}));
  EXPECT_TRUE(processes_.started.empty());

  windows_.shown = {{20, 7}};
  EXPECT_EQ(StartOrRaiseTradingProgram(Program(), processes_, &windows_).kind, TradingOutcome::Kind::Raised);
  EXPECT_EQ(windows_.activated, (std::vector<WindowId>{7}));

  processes_.list = {{30, "/usr/bin/other", "other", "other"}};
  outcome = StartOrRaiseTradingProgram(Program(), processes_, &windows_);
  EXPECT_EQ(outcome.kind, TradingOutcome::Kind::Started);
  EXPECT_TRUE(outcome.message.empty());
}

// One IsWaylandSession case: a null pointer stands for an unset variable.
struct SessionCase {
  const char* name;
  const char* waylandDisplay; // null: unset
  const char* sessionType;
  bool wayland;
};

// A non-empty display decides alone, even with session type x11; otherwise session type "wayland"
// decides. An empty display string does not count.
const SessionCase kSessionCases[] = {
    {"X11", nullptr, "x11", false},
    {"NothingSet", nullptr, nullptr, false},
    {"WaylandDisplay", "wayland-0", nullptr, true},
    {"WaylandDisplayInAnX11Session", "wayland-0", "x11", true},
    {"SessionType", nullptr, "wayland", true},
    {"EmptyDisplay", "", "tty", false},
};

class SessionTest : public ::testing::TestWithParam<SessionCase> {};

TEST_P(SessionTest, WaylandIsToldByItsDisplayOrSessionType) {
  EXPECT_EQ(IsWaylandSession(GetParam().waylandDisplay, GetParam().sessionType), GetParam().wayland);
}

INSTANTIATE_TEST_SUITE_P(Environments, SessionTest, ::testing::ValuesIn(kSessionCases),
                         test_support::CaseName);

TEST_F(TradingProgramTest, AFailedStartIsSaid) {
  processes_.list.clear();
  // A start result with pid 0 counts as a failure, and its error text is appended to the message.
  processes_.startResult = {0, "Exec format error"};
  const TradingOutcome outcome = StartOrRaiseTradingProgram(Program(), processes_, &windows_);
  EXPECT_EQ(outcome.kind, TradingOutcome::Kind::StartFailed);
  EXPECT_EQ(outcome.message, "启动交易软件出错:Exec format error");
}

TEST_F(TradingProgramTest, ClosingEndsEveryCopyItMaySignal) {
  // Every copy is signalled in list order, even one whose process name differs (50). The test's
  // own pid is skipped although it matches, and 60, whose Kill fails, is left out of pids, so pids
  // lists only the processes actually signalled.
  processes_.list.push_back({50, real_, "x", "x"});
  processes_.list.push_back({60, real_, "TdxW", "TdxW"});
  processes_.list.push_back({::getpid(), real_, "TdxW", "TdxW"});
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

// A launcher set before it was refused ends nothing, not even its own copies:
// they are other people's shells.
TEST_F(TradingProgramTest, ALauncherIsNeitherClosedNorStarted) {
  // Process 70 really runs this bash, yet close kills nothing and start starts nothing; both
  // return Launcher with the refusal message.
  const std::string bash = folder_.File("bash");
  WriteIdleProgram(bash);
  processes_.list.push_back({70, std::filesystem::canonical(bash).string(), "bash", "bash"});
  TradingOutcome outcome = CloseTradingProgram(bash, processes_);
  EXPECT_EQ(outcome.kind, TradingOutcome::Kind::Launcher);
  EXPECT_EQ(outcome.message, LauncherRefusedMessage(bash));
  EXPECT_TRUE(processes_.killed.empty());
  EXPECT_EQ(StartOrRaiseTradingProgram(bash, processes_, &windows_).kind, TradingOutcome::Kind::Launcher);
  EXPECT_TRUE(processes_.started.empty());
}

} // namespace
} // namespace lanshan::market::testing

#pragma once
// The trading-program keys: start the user's program or bring its window to
// the front, and end every running copy. The desktop's windows and the
// process table are reached through interfaces, so the decisions are tested
// with stand-ins.

#include "core/market/process_control.h"
#include "core/market/running_processes.h"

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace lanshan::market {

using WindowId = std::uint64_t; // 0: none

// The desktop's top-level windows, in the desktop's order.
class TopLevelWindows {
public:
  virtual ~TopLevelWindows() = default;
  // The first top-level window of `pid` that is shown or minimised and takes input; 0 when none.
  virtual WindowId FindShownWindow(pid_t pid) = 0;
  // To the front with the input focus, restored when minimised.
  virtual bool Activate(WindowId window) = 0;
  // False where programs may show windows that are not listed here: X11 in a
  // Wayland session sees only the windows of X11 programs.
  virtual bool SeesEveryWindow() const { return true; }
};

class ProcessTable {
public:
  virtual ~ProcessTable() = default;
  virtual std::vector<RunningProcess> List() = 0;
  virtual bool Kill(pid_t pid) = 0;
  virtual StartedProgram Start(const std::string& program) = 0;
};

// This machine's: /proc, SIGKILL, a detached start with no arguments.
class SystemProcessTable : public ProcessTable {
public:
  std::vector<RunningProcess> List() override { return ListRunningProcesses(); }
  bool Kill(pid_t pid) override { return KillAtOnce(pid); }
  StartedProgram Start(const std::string& program) override { return StartDetached(program); }
};

inline const std::string kTradingProgramNotSet = "请先在系统设置中设置交易软件!";
inline const std::string kTradingProgramRunning = "交易软件已在运行，请从任务栏切换到它!";
std::string TradingProgramMissingMessage(const std::string& jysoft);
std::string TradingProgramNotRunnableMessage(const std::string& jysoft);
std::string TradingProgramStartFailedMessage(const std::string& error);

struct TradingOutcome {
  enum class Kind {
    NotSet,         // `jysoft` is empty
    Missing,        // nothing at `jysoft`
    NotRunnable,    // a folder, or a file we may not execute
    Launcher,       // a launcher, interpreter or script, never started or ended
    Raised,         // a running copy's window came to the front
    AlreadyRunning, // copies run but their windows cannot all be seen: left alone
    Started,
    StartFailed,
    Closed, // `pids` were ended (possibly none)
  };
  Kind kind = Kind::NotSet;
  std::string message;     // what the user is told; empty when nothing
  std::vector<pid_t> pids; // the copies found, the one started, or the ones ended
  WindowId window = 0;     // the window raised
};

// F1. `windows` is null where top-level windows cannot be listed (no X11
// display): a running copy is then left alone rather than started twice, as
// it is when no copy shows a window and `windows` does not see every window.
TradingOutcome StartOrRaiseTradingProgram(const std::string& jysoft, ProcessTable& processes,
                                          TopLevelWindows* windows);

// F12: ends every running copy (see IsCopyOf) at once. An empty `jysoft`
// does nothing and says nothing. Our own process is never ended.
TradingOutcome CloseTradingProgram(const std::string& jysoft, ProcessTable& processes);

} // namespace lanshan::market

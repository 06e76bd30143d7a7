/*
 * Checks the configured trading program's path, then finds its running copies in the process table
 * by comparing them with its canonical path. Starting raises the last copy that shows a window,
 * refuses a second copy when a copy's windows may be unseen, and otherwise starts the program
 * detached. Closing kills every copy except this process. Each path ends in a TradingOutcome of
 * one kind, carrying a message and the pids concerned.
 */
#include "core/market/trading_program.h"

#include "core/market/launchers.h"
#include "core/market/trading_program_match.h"

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

namespace lanshan::market {

namespace {

namespace fs = std::filesystem;

TradingOutcome Outcome(TradingOutcome::Kind kind, std::string message = {}, std::vector<pid_t> pids = {}) {
  TradingOutcome outcome;
  outcome.kind = kind;
  outcome.message = std::move(message);
  outcome.pids = std::move(pids);
  return outcome;
}

// Why `jysoft` cannot be used, or nothing when it can.
std::optional<TradingOutcome> CheckProgramPath(const std::string& jysoft, bool mustRun) {
  if (jysoft.empty()) return Outcome(TradingOutcome::Kind::NotSet, kTradingProgramNotSet);
  std::error_code error;
  const fs::file_status status = fs::status(jysoft, error);
  // A status that cannot be read also counts as missing, because its file type is then not one
  // that exists.
  if (!fs::exists(status))
    return Outcome(TradingOutcome::Kind::Missing, TradingProgramMissingMessage(jysoft));
  const bool runnable = fs::is_regular_file(status) && ::access(jysoft.c_str(), X_OK) == 0;
  // A directory is refused even for closing; other files that cannot be run are refused only when
  // the program must be started.
  if (fs::is_directory(status) || (mustRun && !runnable))
    return Outcome(TradingOutcome::Kind::NotRunnable, TradingProgramNotRunnableMessage(jysoft));
  if (IsLauncherProgram(jysoft))
    return Outcome(TradingOutcome::Kind::Launcher, LauncherRefusedMessage(jysoft));
  return std::nullopt;
}

std::string RealPath(const std::string& path) {
  std::error_code error;
  std::string real = fs::canonical(path, error).string();
  // Resolving failure gives an empty path, and that empty path is what the copy comparison then
  // receives.
  return error ? std::string() : real;
}

} // namespace

std::string TradingProgramMissingMessage(const std::string& jysoft) {
  return "交易软件:" + jysoft + "不存在，请先在系统设置中设置交易软件!";
}

std::string TradingProgramNotRunnableMessage(const std::string& jysoft) {
  return "交易软件:" + jysoft + "不是可执行的程序，请先在系统设置中设置交易软件!";
}

std::string TradingProgramStartFailedMessage(const std::string& error) {
  return "启动交易软件出错:" + error;
}

TradingOutcome StartOrRaiseTradingProgram(const std::string& jysoft, ProcessTable& processes,
                                          TopLevelWindows* windows) {
  if (auto refused = CheckProgramPath(jysoft, true)) return *refused;
  const std::string realPath = RealPath(jysoft);
  TradingOutcome outcome;
  for (const RunningProcess& process : processes.List()) {
    if (!IsCopyOf(process, realPath)) continue;
    outcome.pids.push_back(process.pid);
    // The later copy wins among those showing a window; a copy whose windows
    // are all hidden does not hide an earlier copy's window.
    if (windows)
      if (const WindowId window = windows->FindShownWindow(process.pid)) outcome.window = window;
  }
  if (outcome.window != 0) {
    windows->Activate(outcome.window);
    outcome.kind = TradingOutcome::Kind::Raised;
    return outcome;
  }
  // A copy may show a window we cannot see: a second one is not started.
  if (!outcome.pids.empty() && (!windows || !windows->SeesEveryWindow())) {
    outcome.kind = TradingOutcome::Kind::AlreadyRunning;
    outcome.message = kTradingProgramRunning;
    return outcome;
  }
  const StartedProgram started = processes.Start(jysoft);
  // A pid of 0 or less means the start failed, and the system's reason goes into the message.
  if (started.pid <= 0)
    return Outcome(TradingOutcome::Kind::StartFailed, TradingProgramStartFailedMessage(started.error));
  return Outcome(TradingOutcome::Kind::Started, {}, {started.pid});
}

TradingOutcome CloseTradingProgram(const std::string& jysoft, ProcessTable& processes) {
  // An empty setting reports NotSet without the message that starting gives.
  if (jysoft.empty()) return Outcome(TradingOutcome::Kind::NotSet);
  if (auto refused = CheckProgramPath(jysoft, false)) return *refused;
  const std::string realPath = RealPath(jysoft);
  TradingOutcome outcome = Outcome(TradingOutcome::Kind::Closed);
  const pid_t self = ::getpid();
  // Only copies actually killed are listed; the result is Closed even when none were.
  for (const RunningProcess& process : processes.List())
    if (process.pid != self && IsCopyOf(process, realPath) && processes.Kill(process.pid))
      outcome.pids.push_back(process.pid);
  return outcome;
}

} // namespace lanshan::market

#include "cli/cli_install.h"
#include "cli/commands.h"
#include "cli/open_folder.h"
#include "core/market/trading_program.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace lanshan::cli {

namespace {

void PrintPids(const char* caption, const std::vector<pid_t>& pids) {
  std::printf("%s", caption);
  for (pid_t pid : pids)
    std::printf(" %d", static_cast<int>(pid));
  std::printf("\n");
}

} // namespace

// The trading-program keys without a desktop: `start` never starts a second
// copy beside a running one (its windows cannot be looked at here), `close`
// ends every copy.
int RunTrading(const std::vector<std::string>& args) {
  if (args.size() != 2 || (args[1] != "start" && args[1] != "close")) {
    std::fputs("usage: lanshan-cli trading DIR start|close\n", stderr);
    return 2;
  }
  const std::string appDir = AppDirOf(std::filesystem::path(args[0]));
  std::optional<OpenedFolder> folder = OpenFolderOrReport(appDir, DamageCheck::Skip);
  if (!folder) return 1;
  const std::string& jysoft = folder->settings.jysoft;
  market::SystemProcessTable processes;
  const market::TradingOutcome outcome = args[1] == "start"
                                             ? market::StartOrRaiseTradingProgram(jysoft, processes, nullptr)
                                             : market::CloseTradingProgram(jysoft, processes);
  using Kind = market::TradingOutcome::Kind;
  switch (outcome.kind) {
  case Kind::AlreadyRunning:
    PrintPids("交易软件已在运行:", outcome.pids);
    return 0;
  case Kind::Started:
    PrintPids("已启动交易软件:", outcome.pids);
    return 0;
  case Kind::Closed:
    std::printf("关闭交易软件进程: %zu\n", outcome.pids.size());
    return 0;
  case Kind::NotSet:
    // Closing with no program set says nothing, as the key does.
    if (args[1] == "close") return 0;
    [[fallthrough]];
  default:
    std::fprintf(stderr, "%s\n", outcome.message.c_str());
    return 1;
  }
}

} // namespace lanshan::cli

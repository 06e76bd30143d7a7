/*
 * Resolves the file the user picked to a program path and, when that path is a launcher, returns
 * an empty path with a refusal message instead.
 */
#include "core/market/trading_program_choice.h"

#include "core/market/launchers.h"
#include "core/settings/program_paths.h"

namespace lanshan::market {

TradingProgramChoice ChooseTradingProgram(const std::string& chosen) {
  std::string path = settings::ChosenProgramPath(chosen);
  // An empty path, a shortcut naming no program, skips the launcher check and is returned as it
  // is.
  if (!path.empty() && IsLauncherProgram(path)) return {{}, LauncherRefusedMessage(path)};
  return {std::move(path), {}};
}

} // namespace lanshan::market

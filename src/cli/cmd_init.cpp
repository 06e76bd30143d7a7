/*
 * Prepares a program folder from the installed program assets: with at most one argument,
 * WithProgramFolder settles which folder to use, FindProgramAssets locates the assets, and
 * InitProgramFolder does the work, each reported step printed in turn, then the error when it did
 * not finish.
 */
#include "cli/cli_install.h"
#include "cli/commands.h"
#include "core/settings/folder_init.h"
#include "core/settings/program_assets.h"

#include <cstdio>
#include <string>

namespace lanshan::cli {

int RunInit(const std::vector<std::string>& given) {
  if (given.size() > 1) {
    std::fputs("usage: lanshan-cli init [DIR]\n", stderr);
    return 2;
  }
  const auto args = WithProgramFolder(given);
  // An empty result ends the command with code 1 and prints nothing here.
  if (!args) return 1;
  const settings::AssetsLookup assets = settings::FindProgramAssets();
  if (!assets.Found()) {
    std::fprintf(stderr, "%s\n", assets.error.c_str());
    return 1;
  }
  const settings::FolderInitOutcome outcome = settings::InitProgramFolder(args->front(), assets.dir.string());
  for (const std::string& step : outcome.steps)
    std::printf("%s\n", step.c_str());
  if (!outcome.done) {
    std::fprintf(stderr, "%s\n", outcome.error.c_str());
    return 1;
  }
  return 0;
}

} // namespace lanshan::cli

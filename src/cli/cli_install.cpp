/*
 * Turns a folder path into the trailing-slash form the core expects. It also fills in the program
 * folder for commands run without a DIR.
 */
#include "cli/cli_install.h"

#include "core/settings/program_folder.h"

#include <cstdio>

namespace lanshan::cli {

std::string AppDirOf(const std::filesystem::path& dir) {
  std::string text = dir.string();
  // An empty path stands for the current folder, written "./" so that file names can be appended.
  if (text.empty()) return "./";
  if (text.back() != '/') text.push_back('/');
  return text;
}

std::optional<std::vector<std::string>> WithProgramFolder(const std::vector<std::string>& args) {
  if (!args.empty()) return args;
  const settings::ProgramFolderChoice choice = settings::ChooseProgramFolder();
  if (choice.appDir.empty()) {
    std::fprintf(stderr, "%s\n", choice.error.c_str());
    return std::nullopt;
  }
  return std::vector<std::string>{choice.appDir};
}

} // namespace lanshan::cli

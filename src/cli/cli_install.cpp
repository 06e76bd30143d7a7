#include "cli/cli_install.h"

namespace lanshan::cli {

std::string AppDirOf(const std::filesystem::path& dir) {
  std::string text = dir.string();
  if (text.empty()) return "./";
  if (text.back() != '/') text.push_back('/');
  return text;
}

} // namespace lanshan::cli

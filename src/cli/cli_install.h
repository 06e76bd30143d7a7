#pragma once
// Helpers of the init command: where the page assets come from and how they
// are laid into a program folder.

#include <cstddef>
#include <filesystem>
#include <string>
#include <system_error>

namespace lanshan::cli {

struct AssetsSource {
  std::filesystem::path dir;
  bool fromEnvironment = false; // LANSHAN_ASSETS named it
};

// LANSHAN_ASSETS when set, else assets/image of the source tree this was built from.
AssetsSource FindAssets();

// Copies every file below `from` into `to`, replacing files of the same name
// and leaving other files in `to` alone. Returns the number of files copied.
std::size_t CopyAssets(const std::filesystem::path& from, const std::filesystem::path& to,
                       std::error_code& ec);

// The program folder as the core expects it: with a trailing separator.
std::string AppDirOf(const std::filesystem::path& dir);

} // namespace lanshan::cli

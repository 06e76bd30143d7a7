#pragma once
// How the commands name a program folder.

#include <filesystem>
#include <string>

namespace lanshan::cli {

// The program folder as the core expects it: with a trailing separator.
std::string AppDirOf(const std::filesystem::path& dir);

} // namespace lanshan::cli

#pragma once
// How the commands name a program folder.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lanshan::cli {

// The program folder as the core expects it: with a trailing separator.
std::string AppDirOf(const std::filesystem::path& dir);

// The arguments of a command whose DIR may be left out: as given when they
// name one, else the folder lanshan-news would use in front. Nothing, with
// the reason on standard error, when no folder can be chosen.
std::optional<std::vector<std::string>> WithProgramFolder(const std::vector<std::string>& args);

} // namespace lanshan::cli

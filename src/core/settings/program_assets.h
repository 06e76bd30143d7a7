#pragma once
// Where the page assets (stylesheets, pictures, pages the generated pages
// refer to) come from, and how they are laid into a program folder's image/.

#include <cstddef>
#include <filesystem>
#include <string>
#include <system_error>

namespace lanshan::settings {

// <executable folder>/../share/lanshan-news: the installed layout, which the
// build tree mirrors.
std::filesystem::path InstalledShareFolder(const std::string& executableFolder);

struct AssetsLookup {
  std::filesystem::path dir;    // the folder found, or where it was looked for
  bool fromEnvironment = false; // LANSHAN_ASSETS named it
  std::string error;            // empty when found; else names where it looked
  bool Found() const { return error.empty(); }
};

// `assetsVariable` ($LANSHAN_ASSETS) when not empty, else image/ of the
// installed share folder beside the executable. Never a path of the machine
// the program was built on.
AssetsLookup FindAssets(const std::string& assetsVariable, const std::string& executableFolder);

// FindAssets for this process.
AssetsLookup FindProgramAssets();

// Copies every file below `from` into `to` that is not there with the same
// content, replacing files of the same name and leaving other files in `to`
// (the pages the program writes) alone. Returns the number of files copied.
std::size_t CopyAssets(const std::filesystem::path& from, const std::filesystem::path& to,
                       std::error_code& ec);

} // namespace lanshan::settings

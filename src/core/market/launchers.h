#pragma once
// Programs that start or interpret other programs (env, shells, flatpak,
// interpreters, Wine's loaders) and scripts. Such a file is never taken as the
// trading program: its running copies are other people's shells and programs,
// and what it starts is not found by the file it was started from.

#include <string>
#include <string_view>

namespace lanshan::market {

// The loaders Wine runs Windows programs with. Their processes carry the
// Windows program's name, which is all a copy of it can be told by.
bool IsWineLoaderName(std::string_view fileName);

// A launcher's or interpreter's file name, a version suffix allowed
// ("python3.11", "wine64").
bool IsLauncherName(std::string_view fileName);

// The file at `path` is a launcher or interpreter by its own name or by the
// name of the file it resolves to, or a script ("#!").
bool IsLauncherProgram(const std::string& path);

std::string LauncherRefusedMessage(const std::string& path);

} // namespace lanshan::market

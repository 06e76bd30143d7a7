#pragma once
// Program files the user picks: the trading program and the browser.

#include <string>
#include <string_view>

namespace lanshan::settings {

// The text without leading and trailing blanks and control characters.
std::string TrimmedText(std::string_view text);

// Whether the path names a program that can be started: an existing regular
// file (links followed) that this user may execute. This takes the place of
// the ".exe" name test of the program's Windows origins.
bool IsExecutableProgram(const std::string& path);

// Whether a file is offered when the user picks a program: a program or a
// shortcut file.
bool IsProgramChoice(const std::string& path);

// The path a chosen file stands for: a shortcut (".lnk" or ".desktop", letter
// case ignored) gives the program it starts, empty when it cannot be read;
// any other file is taken as it is.
std::string ChosenProgramPath(const std::string& chosen);

} // namespace lanshan::settings

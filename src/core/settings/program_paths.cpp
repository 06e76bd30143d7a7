/*
 * Tests and resolves the program files a user picks. A shortcut is recognised by its ".lnk" or
 * ".desktop" ending alone and resolved through net::ShortcutTargetPath; any other path must be an
 * executable regular file.
 */
#include "core/settings/program_paths.h"

#include "core/net/shortcut.h"

#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace lanshan::settings {

namespace {

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  const std::string_view tail = text.substr(text.size() - suffix.size());
  // Only ASCII letters are lowered; other bytes must match exactly.
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (std::size_t i = 0; i < suffix.size(); ++i)
    if (lower(tail[i]) != lower(suffix[i])) return false;
  return true;
}

bool IsShortcutFile(std::string_view path) {
  return EndsWithNoCase(path, ".lnk") || EndsWithNoCase(path, ".desktop");
}

} // namespace

std::string TrimmedText(std::string_view text) {
  // Every byte up to and including the space counts as blank, so tabs, newlines and other control
  // characters are trimmed, while UTF-8 bytes, all above 0x7F, stay.
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!text.empty() && blank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && blank(text.back()))
    text.remove_suffix(1);
  return std::string(text);
}

bool IsExecutableProgram(const std::string& path) {
  if (path.empty()) return false;
  std::error_code error;
  // The error-code form makes a missing or unreadable path give false instead of throwing.
  if (!std::filesystem::is_regular_file(path, error)) return false;
  return ::access(path.c_str(), X_OK) == 0;
}

bool IsProgramChoice(const std::string& path) {
  return IsShortcutFile(path) || IsExecutableProgram(path);
}

std::string ChosenProgramPath(const std::string& chosen) {
  if (IsShortcutFile(chosen)) return net::ShortcutTargetPath(chosen);
  return chosen;
}

} // namespace lanshan::settings

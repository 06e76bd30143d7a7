/*
 * Decides whether a running process is a copy of the trading program, either by an exact
 * executable path or, for a ".exe" program, by a Wine loader process whose name or argv[0] file
 * name matches the program's file name, ignoring ASCII case.
 */
#include "core/market/trading_program_match.h"

#include "core/market/launchers.h"

#include <algorithm>

namespace lanshan::market {

namespace {

char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

bool IsWindowsProgramName(const std::string& fileName) {
  // Needs at least one character before the suffix, so a file called just ".exe" does not qualify,
  // while "TDX.EXE" and "tdx.exe" both do.
  return fileName.size() > 4 && EqualIgnoringCase(fileName.substr(fileName.size() - 4), ".exe");
}

} // namespace

bool IsCopyOf(const RunningProcess& process, const std::string& realPath) {
  if (realPath.empty() || process.exePath.empty()) return false;
  if (process.exePath == realPath) return true;
  const std::string fileName = ProgramFileName(realPath);
  return IsWindowsProgramName(fileName) && IsWineLoaderName(ProgramFileName(process.exePath)) &&
         (EqualIgnoringCase(process.name, fileName) || EqualIgnoringCase(process.argvName, fileName));
}

} // namespace lanshan::market

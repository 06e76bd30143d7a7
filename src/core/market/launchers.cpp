/*
 * Recognises launchers by file name in three ways: against a fixed list, against the same list
 * after trailing digits and dots are stripped, or by two name prefixes. Scripts are recognised by
 * their first two bytes. IsLauncherProgram checks the name as given first, then the name of the
 * canonical target, so a symlink with a harmless name still counts by what it points to. A path
 * that cannot be resolved is judged by its given name alone.
 */
#include "core/market/launchers.h"

#include "core/market/running_processes.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace lanshan::market {

namespace {

constexpr std::array<std::string_view, 4> kWineLoaders = {"wine", "wine64", "wine-preloader",
                                                          "wine64-preloader"};

constexpr std::string_view kLaunchers[] = {
    // Starters and wrappers.
    "env", "nohup", "setsid", "nice", "ionice", "taskset", "chrt", "timeout", "stdbuf", "time", "xargs",
    "sudo", "doas", "pkexec", "su", "runuser", "systemd-run", "flatpak", "flatpak-spawn", "snap", "firejail",
    "bwrap", "xdg-open", "gio", "gtk-launch", "kde-open", "exo-open", "dbus-launch", "dbus-run-session",
    "x-terminal-emulator", "xterm", "gnome-terminal", "konsole", "xfce4-terminal", "mate-terminal",
    "lxterminal", "wine", "wine-stable", "wine-development", "wine-preloader", "wine64-preloader",
    "wineserver", "box64", "box86", "ld.so",
    // Shells.
    "sh", "bash", "rbash", "dash", "ash", "zsh", "ksh", "mksh", "pdksh", "oksh", "csh", "tcsh", "fish",
    "yash", "posh", "busybox", "toybox", "elvish", "nu", "xonsh", "pwsh",
    // Interpreters.
    "python", "pypy", "perl", "ruby", "node", "nodejs", "deno", "bun", "java", "php", "lua", "luajit",
    "tclsh", "wish", "Rscript", "guile", "awk", "gawk", "mawk", "nawk", "mono", "dotnet"};

// Families known by their beginning only.
constexpr std::string_view kLauncherPrefixes[] = {"ld-linux", "qemu-"};

// "python3.11" -> "python", "wine64" -> "wine".
std::string_view WithoutVersion(std::string_view name) {
  // Strips every trailing digit and dot, so "python3.11" becomes "python" and "wine64" becomes
  // "wine"; a name made only of digits becomes empty, which matches no entry.
  while (!name.empty() && ((name.back() >= '0' && name.back() <= '9') || name.back() == '.'))
    name.remove_suffix(1);
  return name;
}

bool Listed(std::string_view name) {
  return std::find(std::begin(kLaunchers), std::end(kLaunchers), name) != std::end(kLaunchers);
}

bool IsScript(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  char head[2] = {};
  // A file shorter than two bytes, or one that cannot be opened, fails the read and is not a
  // script.
  return in.read(head, 2) && head[0] == '#' && head[1] == '!';
}

} // namespace

bool IsWineLoaderName(std::string_view fileName) {
  return std::find(kWineLoaders.begin(), kWineLoaders.end(), fileName) != kWineLoaders.end();
}

bool IsLauncherName(std::string_view fileName) {
  if (fileName.empty()) return false;
  // The unstripped name is tried first so that listed names ending in digits, such as "box64",
  // match as they stand; stripped, it would become "box", which is not listed.
  if (Listed(fileName) || Listed(WithoutVersion(fileName))) return true;
  return std::any_of(std::begin(kLauncherPrefixes), std::end(kLauncherPrefixes),
                     [&](std::string_view prefix) { return fileName.starts_with(prefix); });
}

bool IsLauncherProgram(const std::string& path) {
  if (IsLauncherName(ProgramFileName(path))) return true;
  std::error_code error;
  const std::filesystem::path real = std::filesystem::canonical(path, error);
  if (error) return false;
  return IsLauncherName(real.filename().string()) || IsScript(real);
}

std::string LauncherRefusedMessage(const std::string& path) {
  return "交易软件:" + path + "是启动器、解释器或脚本，不是交易程序本身，请直接选择交易程序文件!";
}

} // namespace lanshan::market

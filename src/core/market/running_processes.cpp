#include "core/market/running_processes.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace lanshan::market {

namespace {

namespace fs = std::filesystem;

// Plain reads: a file stream throws from its buffer when a read fails, as
// it does for a process that ends while its files are read.
bool ReadWhole(const fs::path& path, std::string& out) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  out.clear();
  char buffer[4096];
  ssize_t got;
  while ((got = ::read(fd, buffer, sizeof buffer)) != 0) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    out.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return got == 0;
}

bool IsPidName(const std::string& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The state letter follows the name in parentheses, which may itself hold ')'.
char StateOf(const std::string& stat) {
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos || close + 2 >= stat.size()) return '?';
  return stat[close + 2];
}

// The kernel marks the link of a replaced executable with " (deleted)".
std::string ExePath(const fs::path& dir) {
  std::error_code error;
  std::string target = fs::read_symlink(dir / "exe", error).string();
  if (error) return {};
  const std::string deleted = " (deleted)";
  if (target.size() > deleted.size() && target.ends_with(deleted))
    target.resize(target.size() - deleted.size());
  return target;
}

} // namespace

std::string ProgramFileName(const std::string& path) {
  const std::size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::vector<RunningProcess> ListRunningProcesses(const std::string& procRoot) {
  std::vector<RunningProcess> list;
  std::error_code error;
  fs::directory_iterator it(procRoot, error);
  if (error) return list;
  for (const fs::directory_iterator end; it != end; it.increment(error)) {
    if (error) break;
    const std::string entry = it->path().filename().string();
    if (!IsPidName(entry)) continue;
    const fs::path dir = it->path();
    RunningProcess process;
    process.pid = static_cast<pid_t>(std::strtol(entry.c_str(), nullptr, 10));
    std::string stat;
    // Gone since the folder was listed, or a zombie: not running.
    if (!ReadWhole(dir / "stat", stat) || StateOf(stat) == 'Z' || StateOf(stat) == 'X') continue;
    if (!ReadWhole(dir / "comm", process.name)) continue;
    if (!process.name.empty() && process.name.back() == '\n') process.name.pop_back();
    std::string cmdline;
    if (ReadWhole(dir / "cmdline", cmdline))
      process.argvName = ProgramFileName(cmdline.substr(0, cmdline.find('\0')));
    process.exePath = ExePath(dir);
    list.push_back(std::move(process));
  }
  std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.pid < b.pid; });
  return list;
}

} // namespace lanshan::market

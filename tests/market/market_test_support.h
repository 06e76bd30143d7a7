#pragma once
// Shared by the market tests: a temp folder, names no other process has for
// stand-in trading programs, and waiting for processes to come and go. Only
// processes of those unique names are ever ended.

#include "core/market/process_control.h"
#include "core/market/running_processes.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace lanshan::market::testing {

class TempFolder {
public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lanshan-market-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern + "/";
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + name; }

private:
  std::string path_;
};

inline void WriteText(const std::string& path, const std::string& text, mode_t mode) {
  std::ofstream(path, std::ios::binary) << text;
  ::chmod(path.c_str(), mode);
}

// A name of at most 15 bytes (the kernel's process name keeps no more) that
// no process outside this test run carries.
inline std::string UniqueProgramName() {
  static std::atomic<int> next{0};
  return "jyt" + std::to_string(::getpid()) + "x" + std::to_string(next++);
}

inline std::vector<pid_t> PidsNamed(const std::string& name) {
  std::vector<pid_t> pids;
  for (const RunningProcess& process : ListRunningProcesses())
    if (process.name == name) pids.push_back(process.pid);
  return pids;
}

// Polls until `done` holds or a generous limit passes; returns whether it held.
inline bool WaitFor(const std::function<bool()>& done,
                    std::chrono::seconds within = std::chrono::seconds(20)) {
  const auto limit = std::chrono::steady_clock::now() + within;
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// Ends, when the test is over, whatever still runs under the unique name.
class CopiesCleanup {
public:
  explicit CopiesCleanup(std::string name) : name_(std::move(name)) {}
  ~CopiesCleanup() {
    for (pid_t pid : PidsNamed(name_))
      KillAtOnce(pid);
    WaitFor([this] { return PidsNamed(name_).empty(); });
  }
  CopiesCleanup(const CopiesCleanup&) = delete;
  CopiesCleanup& operator=(const CopiesCleanup&) = delete;

private:
  std::string name_;
};

} // namespace lanshan::market::testing

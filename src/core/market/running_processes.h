#pragma once
// The processes running on this machine, read from /proc, with the
// executable and the names a trading program can be recognised by.

#include <string>
#include <sys/types.h>
#include <vector>

namespace lanshan::market {

struct RunningProcess {
  pid_t pid = 0;
  std::string exePath;  // where /proc/PID/exe leads (a real path); empty when it cannot be read
  std::string name;     // the kernel's process name (at most 15 bytes)
  std::string argvName; // file name of argv[0], after the last '/' or '\' (Wine shows C:\...\x.exe)
};

// The part of a path after its last '/' or '\'.
std::string ProgramFileName(const std::string& path);

// Every live process under `procRoot`, in ascending pid order. Processes that
// end while the list is read are left out; zombies are not running and are
// left out too.
std::vector<RunningProcess> ListRunningProcesses(const std::string& procRoot = "/proc");

} // namespace lanshan::market

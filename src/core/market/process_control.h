#pragma once
// Ending processes at once and starting a program that outlives us.

#include <string>
#include <sys/types.h>
#include <vector>

namespace lanshan::market {

// SIGKILL: no request to close. False when the process is gone or may not be
// signalled by us.
bool KillAtOnce(pid_t pid);

struct StartedProgram {
  pid_t pid = 0;     // 0 when it did not start
  std::string error; // the system's reason when it did not
};

// Starts `program` with `args` (argv[0] is `program`), no shell involved. The
// new process is not our child: it is handed to init (or the nearest
// sub-reaper) at once, so it never lingers as a zombie and outlives us.
StartedProgram StartDetached(const std::string& program, const std::vector<std::string>& args = {});

} // namespace lanshan::market

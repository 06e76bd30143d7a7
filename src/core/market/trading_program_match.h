#pragma once
// Which running processes are copies of the trading program.

#include "core/market/running_processes.h"

#include <string>

namespace lanshan::market {

// Whether `process` runs the program whose real path (links resolved) is
// `realPath`: its executable is that very file. A Windows program (".exe")
// runs inside a Wine loader (wine, wine64, wine-preloader, wine64-preloader),
// so a loader's process is a copy when its process name or the file name of
// its argv[0] equals the program's file name, ignoring ASCII case as Windows
// does. Nothing else is told by its name: any program may take any name.
bool IsCopyOf(const RunningProcess& process, const std::string& realPath);

} // namespace lanshan::market

#pragma once
// Which running processes are copies of the trading program named by `jysoft`.

#include "core/market/running_processes.h"

#include <string>

namespace lanshan::market {

// For starting or raising: one of the process's names equals the file name
// part of `jysoft` exactly.
bool IsCopyToRaise(const RunningProcess& process, const std::string& jysoft);

// For closing: one of its names equals, ignoring ASCII case, the file name
// part of `jysoft` or the whole `jysoft` text.
bool IsCopyToClose(const RunningProcess& process, const std::string& jysoft);

} // namespace lanshan::market

#pragma once
// The stand-in trading program, copied to a name of the test's choosing.

#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace lanshan::market::testing {

inline void WriteIdleProgram(const std::string& path) {
  std::filesystem::copy_file(LANSHAN_IDLE_PROGRAM, path, std::filesystem::copy_options::overwrite_existing);
  ::chmod(path.c_str(), 0755);
}

} // namespace lanshan::market::testing

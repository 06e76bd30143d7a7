#include "commands.h"

#include <cstdio>

namespace lanshan::cli {

int RunPage(const std::vector<std::string>&) {
  std::fputs("not built yet\n", stderr);
  return 1;
}

} // namespace lanshan::cli

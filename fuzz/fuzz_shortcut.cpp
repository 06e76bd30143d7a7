// Shortcut files are user-chosen and may be truncated or hostile: reading them
// must never go out of bounds.
#include "fuzz_support.h"
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/net/shortcut.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = lanshan::fuzz::InputText(data, size);
  (void)lanshan::net::LnkTargetPath(bytes);
  (void)lanshan::net::DesktopExecProgram(bytes);
  return 0;
}

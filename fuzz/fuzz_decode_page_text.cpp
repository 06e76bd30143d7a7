// Page bodies of any bytes must decode to valid UTF-8 without crashing, under
// every charset a server might name.
#include "fuzz_support.h"
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/net/charset.h"
#include "core/net/line_breaks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lanshan::net;
  static constexpr std::array<std::string_view, 9> kCharsets = {
      "", "utf-8", "gbk", "gb18030", "big5", "iso-8859-1", "utf-16le", "shift_jis", "x-unknown"};
  const std::string_view bytes = lanshan::fuzz::InputText(data, size);

  if (!IsValidUtf8(DecodePageText(bytes))) std::abort();
  if (!IsValidUtf8(NormaliseLineBreaks(DecodePageText(bytes)))) std::abort();
  if (size > 0) {
    const std::string_view charset = kCharsets[data[0] % kCharsets.size()];
    if (!IsValidUtf8(DecodeToUtf8(bytes.substr(1), charset))) std::abort();
  }
  return 0;
}

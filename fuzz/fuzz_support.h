#pragma once
// What every fuzz target opens with: the input as text, and a check that
// stops the run at the first broken promise.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace lanshan::fuzz {

inline std::string_view InputText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

inline void Check(bool condition) {
  if (!condition) std::abort();
}

} // namespace lanshan::fuzz

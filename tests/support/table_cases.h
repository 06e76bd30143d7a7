#pragma once
// Small helpers shared by the table-driven suites.

#include <string>
#include <string_view>

namespace lanshan::test_support {

// Names a parameterised case after its `name` field.
inline auto CaseName = [](const auto& info) { return std::string(info.param.name); };

inline std::string Repeat(std::string_view part, int times) {
  std::string out;
  for (int i = 0; i < times; ++i)
    out += part;
  return out;
}

} // namespace lanshan::test_support

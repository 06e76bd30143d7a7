#pragma once
// Table cases print as their name; gtest would otherwise dump their bytes,
// padding included.

#include <ostream>

namespace lanshan::catalog::testing {

template <class Case>
requires requires(const Case& c) {
  c.name;
}
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

} // namespace lanshan::catalog::testing

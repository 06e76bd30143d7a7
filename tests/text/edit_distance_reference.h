#pragma once
// The textbook dynamic-programming edit distance over code points: the
// reference the fast version is checked and measured against.

#include "text/utf8.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

namespace lanshan::text::testing {

inline std::vector<char32_t> ToCodePoints(std::string_view s) {
  std::vector<char32_t> out;
  std::size_t pos = 0;
  while (pos < s.size())
    out.push_back(NextCodePoint(s, pos));
  return out;
}

inline std::size_t ClassicEditDistance(std::string_view a, std::string_view b) {
  const std::vector<char32_t> x = ToCodePoints(a);
  const std::vector<char32_t> y = ToCodePoints(b);
  std::vector<std::size_t> row(y.size() + 1);
  for (std::size_t j = 0; j <= y.size(); ++j)
    row[j] = j;
  for (std::size_t i = 1; i <= x.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= y.size(); ++j) {
      const std::size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (x[i - 1] == y[j - 1] ? 0 : 1)});
      diagonal = up;
    }
  }
  return row[y.size()];
}

} // namespace lanshan::text::testing

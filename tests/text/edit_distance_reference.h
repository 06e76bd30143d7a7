#pragma once
// The textbook dynamic-programming edit distance over code points and the
// title similarity built on it the obvious way: the references the fast
// versions are checked and measured against.

#include "core/text/gbk_width.h"
#include "core/text/text_search.h"
#include "core/text/utf8.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string>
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

// Every entry of the list deleted in turn, ASCII case ignored.
inline std::string DeleteInOrder(std::string_view title, std::initializer_list<std::string_view> parts) {
  std::string text(title);
  for (const std::string_view part : parts)
    text = ReplaceAllNoCase(text, part, "");
  return text;
}

inline std::string ReferenceCleanNewTitle(std::string_view title) {
  return DeleteInOrder(title, {"<em>", "</em>", "　", "?", "？", "，", "_", "“", "”", "\"", "：", ":"});
}

inline std::string ReferenceCleanStoredTitle(std::string_view title) {
  return DeleteInOrder(title, {"<em>", "</em>", " ", "　", "?", "？", "，", "_", "：", ":", "“", "”", "\""});
}

// 1 - distance / larger GBK width on cleaned titles; 0.5 when the widths are
// more than `slack` apart.
inline double ReferenceSimilarityOfCleaned(std::string_view a, std::string_view b, std::size_t slack = 8) {
  const std::size_t wa = GbkWidth(a);
  const std::size_t wb = GbkWidth(b);
  if ((wa > wb ? wa - wb : wb - wa) > slack) return 0.5;
  const std::size_t longer = std::max<std::size_t>({wa, wb, 1});
  return 1.0 - static_cast<double>(ClassicEditDistance(a, b)) / static_cast<double>(longer);
}

inline double ReferenceTitleSimilarity(std::string_view newTitle, std::string_view storedTitle) {
  return ReferenceSimilarityOfCleaned(ReferenceCleanNewTitle(newTitle),
                                      ReferenceCleanStoredTitle(storedTitle));
}

} // namespace lanshan::text::testing

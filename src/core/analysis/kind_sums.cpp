#include "core/analysis/kind_sums.h"

#include "core/analysis/keyword_counts.h"

namespace lanshan::analysis {

store::SqlText KindSums() {
  return store::SqlText("sum(newstype=?),sum(newstype=?),count(*)", kKindNews, kKindMicroblog);
}

std::string KeywordKey(std::string_view keyword) {
  std::string key(keyword);
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return key;
}

} // namespace lanshan::analysis

#include "core/analysis/keyword_sort.h"

namespace lanshan::analysis {

std::string_view SortCaption(KeywordSort sort) {
  switch (sort) {
  case KeywordSort::News:
    return kSortNews;
  case KeywordSort::Microblog:
    return kSortMicroblog;
  case KeywordSort::Other:
    return kSortOther;
  case KeywordSort::Total:
    break;
  }
  return kSortTotal;
}

std::optional<KeywordSort> SortFromCaption(std::string_view caption) {
  for (const KeywordSort sort :
       {KeywordSort::Total, KeywordSort::News, KeywordSort::Microblog, KeywordSort::Other})
    if (SortCaption(sort) == caption) return sort;
  return std::nullopt;
}

} // namespace lanshan::analysis

#pragma once
// How many items each keyword collected on one day, split by kind, and whether
// that day is a surge against the keyword's own previous days.

#include "core/analysis/keyword_sort.h"
#include "core/store/database.h"
#include "core/text/date_time.h"

#include <string>
#include <vector>

namespace lanshan::analysis {

inline constexpr char kKindNews[] = "新闻";
inline constexpr char kKindMicroblog[] = "微博";

// Every kind other than "新闻" and "微博" counts as other, an item without a
// kind too, so total = news + microblog + other.
struct KeywordCount {
  std::string keyword;
  int news = 0;
  int microblog = 0;
  int other = 0;
  int total = 0;
  bool surge = false; // against the `days` days before it (surge_rule.h)
};

// The keywords with items on the day of `day` (time of day ignored), most
// first by `sort`, ties by keyword. `days` previous days decide the surge mark.
std::vector<KeywordCount> CountKeywords(store::Database& db, const text::LocalDateTime& day, KeywordSort sort,
                                        int days);

} // namespace lanshan::analysis

#pragma once
// The columns every statistics read sums per group: news, microblog, total.
// Other is total minus the two, so an item without a kind still counts.

#include "core/store/sql_text.h"

#include <string>
#include <string_view>

namespace lanshan::analysis {

// "sum(newstype=?),sum(newstype=?),count(*)" with the two kinds bound.
store::SqlText KindSums();

// Lower-case ASCII, as the keyword column compares, so the rows of two
// grouped reads meet on the same key.
std::string KeywordKey(std::string_view keyword);

} // namespace lanshan::analysis

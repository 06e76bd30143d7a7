#pragma once
// Which side leads a search's reads: the text index's candidates or the date
// range. A common word names most rows, a short range holds few; either way
// the smaller side should be the one read.

#include "core/pages/search_filter.h"
#include "core/store/database.h"

#include <cstdint>

namespace lanshan::pages {

// A date range of fewer rows is read directly: it takes a few milliseconds,
// about what asking the index for a common word's matches adds before either
// side reads anything. One day of a year of a million items stays below it.
inline constexpr std::int64_t kShortSearchRange = 4096;

// The filter to run: led by the text index's candidates (its matches and the
// rows still pending) when they are clearly fewer than the rows of the date
// range, otherwise the literal filter, which the date range leads. Each side
// is counted no further than the decision needs.
SearchFilter ChooseSearchFilter(store::Database& db, const SearchPlan& plan,
                                std::int64_t shortRange = kShortSearchRange);

} // namespace lanshan::pages

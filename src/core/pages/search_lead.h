#pragma once
// Which side leads a search's reads: the text index's candidates or the date
// range. A common word names most rows, a short range holds few; either way
// the smaller side should be the one read.

#include "core/pages/search_filter.h"
#include "core/store/database.h"

namespace lanshan::pages {

// The filter to run: led by the text index's candidates (its matches and the
// rows still pending) when they are clearly fewer than the rows of the date
// range, otherwise the literal filter, which the date range leads. Each side
// is counted no further than the decision needs.
SearchFilter ChooseSearchFilter(store::Database& db, const SearchPlan& plan);

} // namespace lanshan::pages

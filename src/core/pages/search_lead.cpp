#include "core/pages/search_lead.h"

#include "core/store/sql_text.h"

#include <cstdint>

namespace lanshan::pages {

namespace {

// A candidate costs about this many rows of the date range: it is collected,
// read by its id out of date order, and sorted, where the range is walked in order.
constexpr std::int64_t kCandidateCost = 4;
// The range's rows are counted from its index alone, at most this many.
constexpr std::int64_t kRangeCount = 65536;

// Rows `select` yields, counted no further than `limit`.
std::int64_t CountUpTo(store::Database& db, store::SqlText select, std::int64_t limit) {
  store::Statement count =
      store::SqlText("select count(*) from (").Add(select.Add(" limit ?", limit)).Add(")").Prepare(db);
  return count.Step() ? count.Int(0) : 0;
}

bool IndexLeads(store::Database& db, const TextIndexLookup& lookup, std::int64_t shortRange) {
  const std::int64_t rows =
      CountUpTo(db,
                store::SqlText("select 1 from " + lookup.table + " where dtime>=? and dtime<?", lookup.from,
                               lookup.until),
                kRangeCount);
  if (rows < shortRange) return false;
  // Counting a word's matches reads much of its list whatever the limit, so
  // they are counted once, only as far as the range makes worth it.
  const std::int64_t enough = rows / kCandidateCost + 1;
  const std::int64_t matches = CountUpTo(
      db,
      store::SqlText("select 1 from " + lookup.index + " where " + lookup.index + " match ?", lookup.query),
      enough);
  if (matches >= enough) return false;
  const std::int64_t pending = CountUpTo(db, store::SqlText("select 1 from " + lookup.pending), enough);
  return (matches + pending) * kCandidateCost < rows;
}

} // namespace

SearchFilter ChooseSearchFilter(store::Database& db, const SearchPlan& plan, std::int64_t shortRange) {
  if (plan.textIndex && IndexLeads(db, *plan.textIndex, shortRange)) return IndexLedFilter(plan);
  return plan.filter;
}

} // namespace lanshan::pages

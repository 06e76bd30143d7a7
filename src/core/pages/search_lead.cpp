#include "core/pages/search_lead.h"

#include "core/store/sql_text.h"

#include <cstdint>

namespace lanshan::pages {

namespace {

// A candidate costs about this many rows of the date range: it is collected,
// read by its id out of date order, and sorted, where the range is walked in order.
constexpr std::int64_t kCandidateCost = 4;
constexpr std::int64_t kFirstCount = 64;

// Rows `select` yields, counted no further than `limit`.
std::int64_t CountUpTo(store::Database& db, store::SqlText select, std::int64_t limit) {
  store::Statement count =
      store::SqlText("select count(*) from (").Add(select.Add(" limit ?", limit)).Add(")").Prepare(db);
  return count.Step() ? count.Int(0) : 0;
}

bool IndexLeads(store::Database& db, const TextIndexLookup& lookup) {
  const store::SqlText range("select 1 from " + lookup.table + " where dtime>=? and dtime<?", lookup.from,
                             lookup.until);
  const store::SqlText matches("select 1 from " + lookup.index + " where " + lookup.index + " match ?",
                               lookup.query);
  const store::SqlText pending("select 1 from " + lookup.pending);
  // Both counts grow together, so neither runs far past the other.
  for (std::int64_t limit = kFirstCount;; limit *= 4) {
    const std::int64_t candidates = CountUpTo(db, matches, limit) + CountUpTo(db, pending, limit);
    const std::int64_t rows = CountUpTo(db, range, limit * kCandidateCost);
    if (candidates < limit) return candidates * kCandidateCost < rows;
    if (rows < limit * kCandidateCost) return false;
  }
}

} // namespace

SearchFilter ChooseSearchFilter(store::Database& db, const SearchPlan& plan) {
  if (plan.textIndex && IndexLeads(db, *plan.textIndex)) return IndexLedFilter(plan);
  return plan.filter;
}

} // namespace lanshan::pages

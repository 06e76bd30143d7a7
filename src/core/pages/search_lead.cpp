#include "core/pages/search_lead.h"

#include "core/store/sql_text.h"

#include <cstdint>

namespace lanshan::pages {

namespace {

// A candidate costs about this many rows of the date range: it is collected,
// read by its id out of date order, and sorted, where the range is walked in order.
constexpr std::int64_t kCandidateCost = 4;
constexpr std::int64_t kFirstCount = 256;

// Candidates (the index's matches and the pending rows) and rows of the date
// range, each counted no further than its limit: one statement, whose text
// stays the same for every pair of limits.
store::SqlText Counts(const TextIndexLookup& lookup, std::int64_t candidates, std::int64_t rows) {
  return store::SqlText("select (select count(*) from (select 1 from " + lookup.index + " where " +
                            lookup.index + " match ? limit ?)) + (select count(*) from (select 1 from " +
                            lookup.pending + " limit ?)), (select count(*) from (select 1 from " +
                            lookup.table + " where dtime>=? and dtime<? limit ?))",
                        lookup.query, candidates, candidates, lookup.from, lookup.until, rows);
}

bool IndexLeads(store::Database& db, const TextIndexLookup& lookup) {
  // A range this short is read at once; looking the words up would cost more.
  const std::int64_t inRange = db.QueryInt("select count(*) from (select 1 from " + lookup.table +
                                               " where dtime>=? and dtime<? limit ?)",
                                           lookup.from, lookup.until, kFirstCount);
  if (inRange < kFirstCount) return false;
  store::Statement count = Counts(lookup, 0, 0).Prepare(db);
  // Both counts grow together, so neither runs far past the other.
  for (std::int64_t limit = kFirstCount;; limit *= 4) {
    Counts(lookup, limit, limit * kCandidateCost).BindTo(count);
    if (!count.Step()) return false;
    const std::int64_t candidates = count.Int(0);
    const std::int64_t rows = count.Int(1);
    count.Reset();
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

#pragma once
// The newest stored titles a new item is compared with, kept from item to
// item of a pass: each item reads only the rows stored since the one before,
// and each stored title is cleaned and decoded once.

#include "core/collect/item_rules.h"
#include "core/store/database.h"
#include "core/store/sql_text.h"
#include "core/text/title_similarity.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace lanshan::collect {

// How many of the newest comparable rows a new item is compared with.
inline constexpr std::size_t kComparedRows = 1000;

// The read of the newest comparable rows (id, title, dtime, and the table's
// highest id) stored after the row `afterId`, newest id first; with afterId 0
// microblogs are the newest by date instead, latest first.
store::SqlText ComparableRowsSql(const DuplicateRules& rules, const std::string& keyword,
                                 std::int64_t afterId);

class RecentTitles {
public:
  // Brings the list up to date for the rules and the keyword (a list kept for
  // other rules or another keyword is read afresh); returns how many titles
  // were added at the end. Throws store::DatabaseError, leaving the list as it was.
  std::size_t Refresh(store::Database& db, const DuplicateRules& rules, const std::string& keyword);

  // In the order read, at most kComparedRows.
  const std::deque<text::StoredTitle>& Titles() const { return titles_; }

private:
  // Which rows are the newest: the highest ids, or for microblogs the latest
  // dates (then the highest ids). Rows compare by their rank.
  using Rank = std::pair<std::string, std::int64_t>; // dtime ("" when ranked by id), id
  struct Row {
    Rank rank;
    std::string title;
  };
  struct Rows {
    std::vector<Row> newest;
    std::int64_t top = 0; // the highest id of the table when they were read
  };
  Rows Read(store::Database& db, const DuplicateRules& rules, const std::string& keyword,
            std::int64_t afterId) const;

  std::string key_;
  std::int64_t seenUpTo_ = 0; // id of the newest row read
  std::deque<text::StoredTitle> titles_;
  std::deque<Rank> ranks_; // beside titles_
};

} // namespace lanshan::collect

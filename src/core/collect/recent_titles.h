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

namespace lanshan::collect {

// How many of the newest comparable rows a new item is compared with.
inline constexpr std::size_t kComparedRows = 1000;

// The read of the newest comparable rows stored after the row `afterId`.
store::SqlText ComparableRowsSql(const DuplicateRules& rules, const std::string& keyword,
                                 std::int64_t afterId);

class RecentTitles {
public:
  // Brings the list up to date for the rules and the keyword (a list kept for
  // other rules or another keyword is read afresh); returns how many titles
  // were added at the end. Throws store::DatabaseError, leaving the list as it was.
  std::size_t Refresh(store::Database& db, const DuplicateRules& rules, const std::string& keyword);

  // Oldest first, at most kComparedRows.
  const std::deque<text::StoredTitle>& Titles() const { return titles_; }

private:
  std::string key_;
  std::int64_t seenUpTo_ = 0; // id of the newest row read
  std::deque<text::StoredTitle> titles_;
};

} // namespace lanshan::collect

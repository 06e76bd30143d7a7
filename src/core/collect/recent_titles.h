#pragma once
// The newest stored titles a new item is compared with, kept from item to
// item of a pass: each item reads only the rows stored since the one before,
// and each stored title is cleaned and decoded once.

#include "collect/item_rules.h"
#include "store/database.h"
#include "text/title_similarity.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

namespace lanshan::collect {

// How many of the newest comparable rows a new item is compared with.
inline constexpr std::size_t kComparedRows = 1000;

// The read of the newest comparable rows: ?1 news kind, ?2 microblog kind
// (blog family), ?3 keyword (when limited to it), ?4 the last id already read.
std::string ComparableRowsSql(const DuplicateRules& rules);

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

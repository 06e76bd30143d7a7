#include "core/collect/recent_titles.h"

#include <algorithm>
#include <vector>

namespace lanshan::collect {

namespace {

std::string ListKey(const DuplicateRules& rules, const std::string& keyword) {
  std::string key = std::to_string(static_cast<int>(rules.family));
  if (rules.similarityLimitedToKeyword) key += ":" + keyword;
  return key;
}

// Line two's microblogs are compared with the keyword's latest by date.
bool ByDate(const DuplicateRules& rules) {
  return rules.family == SimilarityFamily::Microblog;
}

} // namespace

// Rows are numbered in commit order, so every row stored after a read has a
// larger id than the table's highest when it was read.
store::SqlText ComparableRowsSql(const DuplicateRules& rules, const std::string& keyword,
                                 std::int64_t afterId) {
  store::SqlText sql("SELECT id, title, dtime, (SELECT max(id) FROM newstab) FROM newstab WHERE ");
  // Across every keyword the read walks the id or time index and stops at the
  // limit; the kind-and-day index would make it sort every row of the kind.
  const std::string kind = rules.similarityLimitedToKeyword ? "newstype" : "+newstype";
  switch (rules.family) {
  case SimilarityFamily::News:
    sql.Add(kind + "=?", kKindNews);
    break;
  case SimilarityFamily::BlogLike:
    sql.Add(kind + "<>? AND newstype<>?", kKindNews, kKindMicroblog);
    break;
  case SimilarityFamily::EverythingButNews:
    sql.Add(kind + "<>?", kKindNews);
    break;
  case SimilarityFamily::EverythingButMicroblog:
    sql.Add(kind + "<>?", kKindMicroblog);
    break;
  case SimilarityFamily::Microblog:
    sql.Add(kind + "=?", kKindMicroblog);
    break;
  }
  if (rules.similarityLimitedToKeyword) sql.Add(" AND keyword=?", keyword);
  const std::string limit = " LIMIT " + std::to_string(kComparedRows);
  if (ByDate(rules) && afterId == 0)
    sql.Add(" ORDER BY dtime DESC, id DESC" + limit);
  else
    sql.Add(" AND id>? ORDER BY id DESC" + limit, afterId);
  return sql;
}

RecentTitles::Rows RecentTitles::Read(store::Database& db, const DuplicateRules& rules,
                                      const std::string& keyword, std::int64_t afterId) const {
  Rows rows;
  auto query = ComparableRowsSql(rules, keyword, afterId).Prepare(db);
  while (query.Step()) {
    rows.newest.push_back({{ByDate(rules) ? query.Text(2) : std::string(), query.Int(0)}, query.Text(1)});
    rows.top = query.Int(3);
  }
  return rows;
}

std::size_t RecentTitles::Refresh(store::Database& db, const DuplicateRules& rules,
                                  const std::string& keyword) {
  const std::string key = ListKey(rules, keyword);
  std::int64_t after = key == key_ ? seenUpTo_ : 0;
  Rows rows = Read(db, rules, keyword, after);
  // Rows stored since are read by id; when there are as many as the list
  // holds, some of the latest dates may lie beyond them.
  if (ByDate(rules) && after != 0 && rows.newest.size() == kComparedRows)
    rows = Read(db, rules, keyword, after = 0);
  if (after == 0) {
    titles_.clear();
    ranks_.clear();
    key_ = key;
  }
  // A row that was not among those read is older than all of them, so the
  // table's highest id, read with them, is where the next read starts.
  seenUpTo_ = std::max(after, rows.top);
  std::size_t fresh = rows.newest.size();
  for (auto row = rows.newest.rbegin(); row != rows.newest.rend(); ++row) {
    titles_.emplace_back(row->title);
    ranks_.push_back(std::move(row->rank));
  }
  while (titles_.size() > kComparedRows) {
    // By id the lowest is the first; by date it may be anywhere.
    const auto lowest = std::min_element(ranks_.begin(), ranks_.end()) - ranks_.begin();
    if (static_cast<std::size_t>(lowest) >= titles_.size() - fresh) --fresh;
    titles_.erase(titles_.begin() + lowest);
    ranks_.erase(ranks_.begin() + lowest);
  }
  return fresh;
}

} // namespace lanshan::collect

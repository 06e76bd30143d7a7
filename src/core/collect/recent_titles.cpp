#include "collect/recent_titles.h"

#include <algorithm>
#include <vector>

namespace lanshan::collect {

namespace {

// Rows are numbered in commit order, so every row stored after a read has a
// larger id than any row that read saw.
store::Statement ComparableRowsAfter(store::Database& db, const DuplicateRules& rules,
                                     const std::string& keyword, std::int64_t afterId) {
  auto query = db.Prepare(ComparableRowsSql(rules));
  query.Bind(1, kKindNews);
  if (rules.family == SimilarityFamily::BlogLike) query.Bind(2, "微博");
  if (rules.similarityLimitedToKeyword) query.Bind(3, keyword);
  query.Bind(4, afterId);
  return query;
}

std::string ListKey(const DuplicateRules& rules, const std::string& keyword) {
  std::string key = std::to_string(static_cast<int>(rules.family));
  if (rules.similarityLimitedToKeyword) key += ":" + keyword;
  return key;
}

} // namespace

std::string ComparableRowsSql(const DuplicateRules& rules) {
  std::string sql = "SELECT id, title FROM newstab WHERE ";
  switch (rules.family) {
  case SimilarityFamily::News:
    sql += "newstype=?1";
    break;
  case SimilarityFamily::BlogLike:
    sql += "newstype<>?1 AND newstype<>?2";
    break;
  case SimilarityFamily::EverythingButNews:
    sql += "newstype<>?1";
    break;
  }
  if (rules.similarityLimitedToKeyword) sql += " AND keyword=?3";
  sql += " AND id>?4 ORDER BY id DESC LIMIT " + std::to_string(kComparedRows);
  return sql;
}

std::size_t RecentTitles::Refresh(store::Database& db, const DuplicateRules& rules,
                                  const std::string& keyword) {
  const std::string key = ListKey(rules, keyword);
  const bool sameList = key == key_;
  const std::int64_t after = sameList ? seenUpTo_ : 0;
  std::vector<text::StoredTitle> newestFirst;
  std::int64_t newest = after;
  auto rows = ComparableRowsAfter(db, rules, keyword, after);
  while (rows.Step()) {
    newest = std::max(newest, rows.Int(0));
    newestFirst.emplace_back(rows.Text(1));
  }
  if (!sameList) {
    titles_.clear();
    key_ = key;
  }
  seenUpTo_ = newest;
  titles_.insert(titles_.end(), std::make_move_iterator(newestFirst.rbegin()),
                 std::make_move_iterator(newestFirst.rend()));
  while (titles_.size() > kComparedRows)
    titles_.pop_front();
  return newestFirst.size();
}

} // namespace lanshan::collect

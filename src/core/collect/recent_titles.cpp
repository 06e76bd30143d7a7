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

} // namespace

// Rows are numbered in commit order, so every row stored after a read has a
// larger id than any row that read saw.
store::SqlText ComparableRowsSql(const DuplicateRules& rules, const std::string& keyword,
                                 std::int64_t afterId) {
  store::SqlText sql("SELECT id, title FROM newstab WHERE ");
  switch (rules.family) {
  case SimilarityFamily::News:
    sql.Add("newstype=?", kKindNews);
    break;
  case SimilarityFamily::BlogLike:
    sql.Add("newstype<>? AND newstype<>?", kKindNews, kKindMicroblog);
    break;
  case SimilarityFamily::EverythingButNews:
    sql.Add("newstype<>?", kKindNews);
    break;
  case SimilarityFamily::EverythingButMicroblog:
    sql.Add("newstype<>?", kKindMicroblog);
    break;
  case SimilarityFamily::Microblog:
    sql.Add("newstype=?", kKindMicroblog);
    break;
  }
  if (rules.similarityLimitedToKeyword) sql.Add(" AND keyword=?", keyword);
  sql.Add(" AND id>? ORDER BY id DESC LIMIT " + std::to_string(kComparedRows), afterId);
  return sql;
}

std::size_t RecentTitles::Refresh(store::Database& db, const DuplicateRules& rules,
                                  const std::string& keyword) {
  const std::string key = ListKey(rules, keyword);
  const bool sameList = key == key_;
  const std::int64_t after = sameList ? seenUpTo_ : 0;
  std::vector<text::StoredTitle> newestFirst;
  std::int64_t newest = after;
  auto rows = ComparableRowsSql(rules, keyword, after).Prepare(db);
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

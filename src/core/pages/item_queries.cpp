#include "pages/item_queries.h"

#include "pages/kind_list.h"

#include <algorithm>

namespace lanshan::pages {

namespace {

std::string ItemQuerySql(const SearchFilter& filter) {
  // Conditions of the search panel are fixed fragments with '?' placeholders.
  return "select id,keyword,userdefine,title,bt,dtime,url,source,zt,newstype from newstab"
         " where keyword=? and newstype=? and dtime>?" +
         filter.conditions + (filter.unreadOnly ? " and zt=0" : "") + " order by dtime desc,id desc limit ?";
}

ItemRow ReadRow(const store::Statement& row) {
  ItemRow item;
  item.id = row.Int(0);
  item.keyword = row.Text(1);
  item.userdefine = row.Bool(2);
  item.title = row.Text(3);
  item.bt = row.Text(4);
  item.dtime = row.Text(5);
  item.url = row.Text(6);
  item.source = row.Text(7);
  item.zt = static_cast<int>(row.Int(8));
  item.newstype = row.Text(9);
  return item;
}

} // namespace

CategoryItemReader::CategoryItemReader(store::Database& db, const SearchFilter& filter, std::string since,
                                       int limit)
    : filter_(filter), since_(std::move(since)), limit_(std::max(limit, 0)),
      query_(db.Prepare(ItemQuerySql(filter))) {
  // Every keyword row counts, duplicates included, as in the view's join.
  auto keywords = db.Prepare("select keyword,clsid from keystrings");
  while (keywords.Step())
    keywordsByCategory_[keywords.Int(1)].push_back(keywords.Text(0));
}

std::vector<ItemRow> CategoryItemReader::Newest(std::int64_t clsid, const std::vector<std::string>& kinds) {
  std::vector<ItemRow> rows;
  const auto found = keywordsByCategory_.find(clsid);
  if (found == keywordsByCategory_.end() || limit_ == 0) return rows;
  for (const std::string& keyword : found->second) {
    for (const std::string& kind : kinds) {
      query_.Reset();
      query_.Bind(1, keyword);
      query_.Bind(2, kind);
      query_.Bind(3, since_);
      int index = 3;
      for (const std::string& parameter : filter_.parameters)
        query_.Bind(++index, parameter);
      query_.Bind(index + 1, limit_);
      while (query_.Step())
        rows.push_back(ReadRow(query_));
    }
  }
  const auto newerFirst = [](const ItemRow& a, const ItemRow& b) {
    return a.dtime != b.dtime ? a.dtime > b.dtime : a.id > b.id;
  };
  const std::size_t keep = std::min(rows.size(), static_cast<std::size_t>(limit_));
  std::partial_sort(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(keep), rows.end(), newerFirst);
  rows.resize(keep);
  return rows;
}

std::int64_t CountNonWeiboItems(store::Database& db) {
  return db.QueryInt("select count(1) as tot from newstab where newstype<>?", kKindWeibo);
}

void MarkItemRead(store::Database& db, std::int64_t id) {
  db.Execute("update newstab set zt=1 where id=?", id);
}

} // namespace lanshan::pages

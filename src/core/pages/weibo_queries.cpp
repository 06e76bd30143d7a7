/*
 * Builds and runs the SQL behind the microblog pages: block reads, header counts and read marking.
 * A WeiboBlock holds a table name and a where clause with bound values, made once by OfKeyword or
 * OfCategory. Count and Rows put their own select in front of the same clause, so a page's count
 * and its rows agree. NewestWeiboOfCategory reads through the shared CategoryItemReader and
 * fetches each item's text separately.
 */
#include "core/pages/weibo_queries.h"

#include "core/pages/block_queries.h"
#include "core/pages/kind_list.h"
#include "core/pages/search_filter.h"

#include <algorithm>

namespace lanshan::pages {

namespace {

// Column order must match the indexes ReadItem uses.
constexpr char kWeiboColumns[] = "id,source,nrzy,dtime,zt";

WeiboItem ReadItem(const store::Statement& row) {
  // zt is read as a 64-bit integer and narrowed to int.
  return {row.Int(0), row.Text(1), row.Text(2), row.Text(3), static_cast<int>(row.Int(4))};
}

} // namespace

WeiboBlock WeiboBlock::OfKeyword(const std::string& keyword, const std::string& since,
                                 const SearchFilter& filter) {
  // Keywords are unique in the catalogue, so the item table itself gives the
  // view's rows of a listed keyword, through the (keyword, newstype, dtime) index.
  WeiboBlock block;
  block.from_ = "newstab";
  block.where_.Add("keyword=? and newstype=? and dtime>?", keyword, kKindWeibo, since).Add(FilterSql(filter));
  return block;
}

WeiboBlock WeiboBlock::OfCategory(std::int64_t clsid, const std::string& since, const SearchFilter& filter) {
  WeiboBlock block;
  block.from_ = "clsnewstab";
  // Unlike the keyword block, the category condition comes after the filter and carries its own
  // leading " and".
  block.where_.Add("newstype=? and dtime>?", kKindWeibo, since)
      .Add(FilterSql(filter))
      .Add(" and clsid=?", clsid);
  return block;
}

std::int64_t WeiboBlock::Count(store::Database& db) const {
  auto query = store::SqlText("select count(1) from " + from_ + " where ").Add(where_).Prepare(db);
  // A query that yields no row counts as 0.
  return query.Step() ? query.Int(0) : 0;
}

std::vector<WeiboItem> WeiboBlock::Rows(store::Database& db, PageWindow window) const {
  std::vector<WeiboItem> rows;
  // A limit of zero or less returns no rows without running the query, for example when a page
  // size setting is 0.
  if (window.limit <= 0) return rows;
  auto query = store::SqlText(std::string("select ") + kWeiboColumns + " from " + from_ + " where ")
                   .Add(where_)
                   .Add(" order by dtime desc,id desc limit ? offset ?", window.limit, window.offset)
                   .Prepare(db);
  while (query.Step())
    rows.push_back(ReadItem(query));
  return rows;
}

std::vector<WeiboItem> NewestWeiboOfCategory(store::Database& db, CategoryItemReader& reader,
                                             std::int64_t clsid) {
  static const std::vector<std::string> kWeiboKind{kKindWeibo};
  std::vector<WeiboItem> items;
  // One prepared statement is reused for every item: bind, step, then reset. An item whose text
  // row is missing keeps an empty body rather than being dropped.
  auto text = db.Prepare("select nrzy from newstab where id=?");
  for (const ItemRow& row : reader.Newest(clsid, kWeiboKind)) {
    text.BindAll(row.id);
    items.push_back({row.id, row.source, text.Step() ? text.Text(0) : std::string(), row.dtime, row.zt});
    text.Reset();
  }
  return items;
}

std::int64_t WeiboTotalOrZero(store::Database& db) {
  // The trigger-kept counter when the schema has it; the full count otherwise.
  if (CountOrZero(db, "select count(1) from sqlite_master where type='table' and name='newstabweibocount'") >
      0)
    return CountOrZero(db, "select weibo from newstabweibocount where id=1");
  return CountOrZero(db, "select count(1) as tot from newstab where newstype=?", kKindWeibo);
}

std::int64_t CategoryWeiboTotalOrZero(store::Database& db, const std::string& cls) {
  return CountOrZero(db, "select count(1) as tot from clsnewstab where newstype=? and cls=?", kKindWeibo,
                     cls);
}

std::int64_t KeywordWeiboTotalOrZero(store::Database& db, const std::string& keyword) {
  return CountOrZero(db, "select count(1) as tot from newstab where newstype=? and keyword=?", kKindWeibo,
                     keyword);
}

void MarkWeiboRead(store::Database& db, std::vector<std::int64_t> ids) {
  if (ids.empty()) return;
  // Sorting gives the id order the header promises; all marks share one transaction and are
  // committed together.
  std::sort(ids.begin(), ids.end());
  store::Transaction transaction(db);
  for (const std::int64_t id : ids)
    MarkItemRead(db, id);
  transaction.Commit();
}

} // namespace lanshan::pages

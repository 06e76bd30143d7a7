#include "pages/weibo_queries.h"

#include "pages/block_queries.h"
#include "pages/kind_list.h"

#include <algorithm>

namespace lanshan::pages {

namespace {

constexpr char kWeiboColumns[] = "id,source,nrzy,dtime,zt";

WeiboItem ReadItem(const store::Statement& row) {
  return {row.Int(0), row.Text(1), row.Text(2), row.Text(3), static_cast<int>(row.Int(4))};
}

std::string FilterSql(const SearchFilter& filter) {
  return filter.conditions + (filter.unreadOnly ? " and zt=0" : "");
}

} // namespace

WeiboBlock WeiboBlock::OfKeyword(const std::string& keyword, const std::string& since,
                                 const SearchFilter& filter) {
  // Keywords are unique in the catalogue, so the item table itself gives the
  // view's rows of a listed keyword, through the (keyword, newstype, dtime) index.
  WeiboBlock block;
  block.from_ = "newstab";
  block.where_ = "keyword=? and newstype=? and dtime>?" + FilterSql(filter);
  block.values_ = {keyword, std::string(kKindWeibo), since};
  for (const std::string& value : filter.parameters)
    block.values_.emplace_back(value);
  return block;
}

WeiboBlock WeiboBlock::OfCategory(std::int64_t clsid, const std::string& since, const SearchFilter& filter) {
  WeiboBlock block;
  block.from_ = "clsnewstab";
  block.where_ = "newstype=? and dtime>?" + FilterSql(filter) + " and clsid=?";
  block.values_ = {std::string(kKindWeibo), since};
  for (const std::string& value : filter.parameters)
    block.values_.emplace_back(value);
  block.values_.emplace_back(clsid);
  return block;
}

void WeiboBlock::BindAll(store::Statement& statement) const {
  int index = 0;
  for (const Value& value : values_)
    std::visit([&](const auto& v) { statement.Bind(++index, v); }, value);
}

std::int64_t WeiboBlock::Count(store::Database& db) const {
  auto query = db.Prepare("select count(1) from " + from_ + " where " + where_);
  BindAll(query);
  return query.Step() ? query.Int(0) : 0;
}

std::vector<WeiboItem> WeiboBlock::Rows(store::Database& db, PageWindow window) const {
  std::vector<WeiboItem> rows;
  if (window.limit <= 0) return rows;
  auto query = db.Prepare(std::string("select ") + kWeiboColumns + " from " + from_ + " where " + where_ +
                          " order by dtime desc,id desc limit ? offset ?");
  BindAll(query);
  const int next = static_cast<int>(values_.size());
  query.Bind(next + 1, window.limit);
  query.Bind(next + 2, window.offset);
  while (query.Step())
    rows.push_back(ReadItem(query));
  return rows;
}

std::vector<WeiboItem> NewestWeiboOfCategory(store::Database& db, CategoryItemReader& reader,
                                             std::int64_t clsid) {
  static const std::vector<std::string> kWeiboKind{kKindWeibo};
  std::vector<WeiboItem> items;
  auto text = db.Prepare("select nrzy from newstab where id=?");
  for (const ItemRow& row : reader.Newest(clsid, kWeiboKind)) {
    text.Bind(1, row.id);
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
  std::sort(ids.begin(), ids.end());
  store::Transaction transaction(db);
  for (const std::int64_t id : ids)
    MarkItemRead(db, id);
  transaction.Commit();
}

} // namespace lanshan::pages

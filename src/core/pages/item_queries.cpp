#include "core/pages/item_queries.h"

#include "core/pages/kind_list.h"
#include "core/pages/search_filter.h"

#include <algorithm>

namespace lanshan::pages {

namespace {

constexpr std::size_t kMaxOpenReads = 256;

} // namespace

ItemRow ReadItemRow(const store::Statement& row) {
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

CategoryItemReader::CategoryItemReader(store::Database& db, const SearchFilter& filter, std::string since,
                                       int limit)
    : db_(db), filter_(FilterSql(filter)), since_(std::move(since)), limit_(std::max(limit, 0)) {
  // Every keyword row counts, duplicates included, as in the view's join.
  auto keywords = db.Prepare("select keyword,clsid from keystrings");
  while (keywords.Step())
    keywordsByCategory_[keywords.Int(1)].push_back(keywords.Text(0));
}

store::Statement& CategoryItemReader::Stream(std::size_t index, const std::string& keyword,
                                             const std::string& kind) {
  const store::SqlText sql = store::SqlText(std::string("select ") + kItemColumns +
                                                " from newstab where keyword=? and newstype=? and dtime>?",
                                            keyword, kind, since_)
                                 .Add(filter_)
                                 .Add(" order by dtime desc,id desc limit ?", limit_);
  // Every read has the same text, so an open statement takes the next values.
  while (streams_.size() <= index)
    streams_.push_back(db_.Prepare(sql.sql()));
  sql.BindTo(streams_[index]);
  return streams_[index];
}

std::vector<ItemRow> CategoryItemReader::Newest(std::int64_t clsid, const std::vector<std::string>& kinds) {
  std::vector<ItemRow> rows;
  const auto found = keywordsByCategory_.find(clsid);
  if (found == keywordsByCategory_.end() || limit_ == 0) return rows;

  // Head of each open read: its current row's order key. dtime and id sit in
  // the index, so reading them does not touch the table row.
  struct Head {
    std::string dtime;
    std::int64_t id;
    std::size_t stream;
  };
  const auto olderFirst = [](const Head& a, const Head& b) {
    return a.dtime != b.dtime ? a.dtime < b.dtime : a.id < b.id;
  };
  // A category with very many keywords would hold as many open statements;
  // past a bound the reads run one after another through a single statement.
  const bool lazy = found->second.size() * kinds.size() <= kMaxOpenReads;
  std::vector<Head> heads;
  std::vector<ItemRow> eager;
  std::size_t used = 0;
  for (const std::string& keyword : found->second) {
    for (const std::string& kind : kinds) {
      store::Statement& stream = Stream(lazy ? used : 0, keyword, kind);
      if (!lazy) {
        while (stream.Step())
          eager.push_back(ReadItemRow(stream));
        stream.Reset();
        continue;
      }
      if (stream.Step()) heads.push_back({stream.Text(5), stream.Int(0), used});
      ++used;
    }
  }
  if (!lazy) {
    const auto newerFirst = [](const ItemRow& a, const ItemRow& b) {
      return a.dtime != b.dtime ? a.dtime > b.dtime : a.id > b.id;
    };
    const std::size_t keep = std::min(eager.size(), static_cast<std::size_t>(limit_));
    std::partial_sort(eager.begin(), eager.begin() + static_cast<std::ptrdiff_t>(keep), eager.end(),
                      newerFirst);
    eager.resize(keep);
    return eager;
  }
  std::make_heap(heads.begin(), heads.end(), olderFirst);
  while (!heads.empty() && rows.size() < static_cast<std::size_t>(limit_)) {
    std::pop_heap(heads.begin(), heads.end(), olderFirst);
    Head head = std::move(heads.back());
    heads.pop_back();
    store::Statement& stream = streams_[head.stream];
    rows.push_back(ReadItemRow(stream));
    if (stream.Step()) {
      heads.push_back({stream.Text(5), stream.Int(0), head.stream});
      std::push_heap(heads.begin(), heads.end(), olderFirst);
    }
  }
  for (std::size_t i = 0; i < used; ++i)
    streams_[i].Reset();
  return rows;
}

std::int64_t CountNonWeiboItems(store::Database& db) {
  // The trigger-kept counter when the schema has it; the full count otherwise.
  auto counter = db.Prepare("select name from sqlite_master where type='table' and name='newstabcount'");
  if (counter.Step()) return db.QueryInt("select nonweibo from newstabcount where id=1");
  return db.QueryInt("select count(1) as tot from newstab where newstype<>?", kKindWeibo);
}

void MarkItemRead(store::Database& db, std::int64_t id) {
  db.Execute("update newstab set zt=1 where id=?", id);
}

} // namespace lanshan::pages

#include "core/pages/block_queries.h"

#include "core/pages/item_queries.h"
#include "core/pages/kind_list.h"
#include "core/pages/search_filter.h"
#include "core/text/date_time.h"

#include <algorithm>

namespace lanshan::pages {

namespace {

constexpr std::string_view kAnd = " and ";

std::int64_t FirstInt(store::Statement statement) {
  return statement.Step() ? statement.Int(0) : 0;
}

} // namespace

ItemSelection& ItemSelection::Where(const store::SqlText& sql) {
  std::string_view text = sql.sql();
  if (where_.empty() && text.starts_with(kAnd)) text.remove_prefix(kAnd.size());
  where_.AddWithValues(text, sql.values());
  return *this;
}

ItemSelection& ItemSelection::KindIn(const std::vector<std::string>& kinds) {
  return Where(store::SqlText(" and newstype in (").AddList(kinds).Add(")"));
}

ItemSelection& ItemSelection::Filter(const SearchFilter& filter) {
  return Where(FilterSql(filter));
}

std::int64_t CountItems(store::Database& db, const ItemSelection& selection) {
  return FirstInt(
      store::SqlText("select count(1) as tot from clsnewstab where ").Add(selection.where()).Prepare(db));
}

std::int64_t CountCatalogueItems(store::Database& db, const std::vector<std::string>& kinds,
                                 const CatalogueScope& scope) {
  if (kinds.empty()) return 0;
  store::SqlText sql("select coalesce(sum(c.items),0) from keystrings k join clstab s on k.clsid=s.clsid "
                     "join newstabkindcount c on c.keyword=k.keyword where c.newstype in (");
  sql.AddList(kinds).Add(")");
  if (scope.kind == CatalogueScope::Category) sql.Add(" and s.cls=?", scope.name);
  if (scope.kind == CatalogueScope::Keyword) sql.Add(" and k.keyword=?", scope.name);
  return FirstInt(sql.Prepare(db));
}

namespace {

std::vector<ItemRow> ReadItems(store::Database& db, const std::vector<std::int64_t>& ids) {
  std::vector<ItemRow> rows;
  rows.reserve(ids.size());
  auto item = db.Prepare(std::string("select ") + kItemColumns + " from newstab where id=?");
  for (const std::int64_t id : ids) {
    item.BindAll(id);
    if (item.Step()) rows.push_back(ReadItemRow(item));
    item.Reset();
  }
  return rows;
}

constexpr std::size_t kMaxMergedReads = 256;

} // namespace

std::vector<ItemRow> ItemsInWindow(store::Database& db, const ItemSelection& selection, PageWindow window) {
  if (window.limit <= 0) return {};
  std::vector<std::int64_t> ids;
  auto page = store::SqlText("select id from clsnewstab where ")
                  .Add(selection.where())
                  .Add(" order by dtime desc,id desc limit ? offset ?", window.limit, window.offset)
                  .Prepare(db);
  while (page.Step())
    ids.push_back(page.Int(0));
  return ReadItems(db, ids);
}

std::vector<std::string> CategoryKeywords(store::Database& db, std::int64_t clsid) {
  std::vector<std::string> keywords;
  auto query = db.Prepare("select keyword from keystrings where clsid=?");
  query.BindAll(clsid);
  while (query.Step())
    keywords.push_back(query.Text(0));
  return keywords;
}

std::vector<std::string> CategoryKeywordsNamed(store::Database& db, const std::string& cls) {
  std::vector<std::string> keywords;
  auto query = db.Prepare("select keystrings.keyword from keystrings inner join clstab on "
                          "keystrings.clsid=clstab.clsid where clstab.cls=?");
  query.BindAll(cls);
  while (query.Step())
    keywords.push_back(query.Text(0));
  return keywords;
}

std::vector<ItemRow> MergedItemsInWindow(store::Database& db, const std::vector<std::string>& keywords,
                                         const std::vector<std::string>& kinds, const std::string& since,
                                         const SearchFilter& filter, const ItemSelection& selection,
                                         PageWindow window) {
  if (window.limit <= 0) return {};
  if (keywords.size() * kinds.size() > kMaxMergedReads) return ItemsInWindow(db, selection, window);

  const store::SqlText filterSql = FilterSql(filter);
  struct Head {
    std::string dtime;
    std::int64_t id;
    std::size_t read;
  };
  const auto olderFirst = [](const Head& a, const Head& b) {
    return a.dtime != b.dtime ? a.dtime < b.dtime : a.id < b.id;
  };
  std::vector<store::Statement> reads;
  std::vector<Head> heads;
  for (const std::string& keyword : keywords) {
    for (const std::string& kind : kinds) {
      store::SqlText sql("select dtime,id from newstab where keyword=? and newstype=?", keyword, kind);
      if (!since.empty()) sql.Add(" and dtime>?", since);
      store::Statement read = sql.Add(filterSql).Add(" order by dtime desc,id desc").Prepare(db);
      if (!read.Step()) continue;
      heads.push_back({read.Text(0), read.Int(1), reads.size()});
      reads.push_back(std::move(read));
    }
  }
  std::make_heap(heads.begin(), heads.end(), olderFirst);
  std::vector<std::int64_t> ids;
  std::int64_t skipped = 0;
  while (!heads.empty() && ids.size() < static_cast<std::size_t>(window.limit)) {
    std::pop_heap(heads.begin(), heads.end(), olderFirst);
    Head head = std::move(heads.back());
    heads.pop_back();
    if (skipped < window.offset) {
      ++skipped;
    } else {
      ids.push_back(head.id);
    }
    store::Statement& read = reads[head.read];
    if (read.Step()) {
      heads.push_back({read.Text(0), read.Int(1), head.read});
      std::push_heap(heads.begin(), heads.end(), olderFirst);
    }
  }
  return ReadItems(db, ids);
}

std::int64_t CategoryTotalOrZero(store::Database& db, const std::string& cls) {
  return CountOrZero(db, "select count(1) as tot from clsnewstab where newstype<>? and cls=?", kKindWeibo,
                     cls);
}

std::int64_t KeywordTotalOrZero(store::Database& db, const std::string& keyword) {
  return CountOrZero(db, "select count(1) as tot from newstab where newstype<>? and keyword=?", kKindWeibo,
                     keyword);
}

std::string AgeLimit(std::chrono::system_clock::time_point now, int days) {
  return text::FormatDateTime(text::AddDays(text::ToLocalDateTime(now), -days));
}

void MarkItemsRead(store::Database& db, std::vector<std::int64_t> ids) {
  if (ids.empty()) return;
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  store::Transaction transaction(db);
  for (const std::int64_t id : ids)
    MarkItemRead(db, id);
  transaction.Commit();
}

} // namespace lanshan::pages

#include "pages/block_queries.h"

#include "pages/item_queries.h"
#include "pages/kind_list.h"
#include "text/date_time.h"

#include <algorithm>

namespace lanshan::pages {

namespace {

constexpr std::string_view kAnd = " and ";

void BindValues(store::Statement& statement, const std::vector<SqlValue>& values, int& index) {
  for (const SqlValue& value : values)
    std::visit([&](const auto& v) { statement.Bind(++index, v); }, value);
}

} // namespace

ItemSelection& ItemSelection::Where(std::string_view sql, std::vector<SqlValue> values) {
  if (sql_.empty() && sql.starts_with(kAnd)) sql.remove_prefix(kAnd.size());
  sql_ += sql;
  values_.insert(values_.end(), std::make_move_iterator(values.begin()),
                 std::make_move_iterator(values.end()));
  return *this;
}

ItemSelection& ItemSelection::KindIn(const std::vector<std::string>& kinds) {
  std::string sql = " and newstype in (";
  std::vector<SqlValue> values;
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    sql += i ? ",?" : "?";
    values.emplace_back(kinds[i]);
  }
  if (kinds.empty()) sql += "null";
  return Where(sql + ")", std::move(values));
}

ItemSelection& ItemSelection::Filter(const SearchFilter& filter) {
  Where(filter.conditions, {filter.parameters.begin(), filter.parameters.end()});
  if (filter.unreadOnly) Where(" and zt=0");
  return *this;
}

std::int64_t CountItems(store::Database& db, const ItemSelection& selection) {
  auto count = db.Prepare("select count(1) as tot from clsnewstab where " + selection.sql());
  int index = 0;
  BindValues(count, selection.values(), index);
  return count.Step() ? count.Int(0) : 0;
}

std::int64_t CountCatalogueItems(store::Database& db, const std::vector<std::string>& kinds,
                                 const CatalogueScope& scope) {
  if (kinds.empty()) return 0;
  std::string sql = "select coalesce(sum(c.items),0) from keystrings k join clstab s on k.clsid=s.clsid "
                    "join newstabkindcount c on c.keyword=k.keyword where c.newstype in (?";
  for (std::size_t i = 1; i < kinds.size(); ++i)
    sql += ",?";
  sql += ")";
  if (scope.kind == CatalogueScope::Category) sql += " and s.cls=?";
  if (scope.kind == CatalogueScope::Keyword) sql += " and k.keyword=?";
  auto count = db.Prepare(sql);
  int index = 0;
  for (const std::string& kind : kinds)
    count.Bind(++index, kind);
  if (scope.kind != CatalogueScope::All) count.Bind(++index, scope.name);
  return count.Step() ? count.Int(0) : 0;
}

namespace {

std::vector<ItemRow> ReadItems(store::Database& db, const std::vector<std::int64_t>& ids) {
  std::vector<ItemRow> rows;
  rows.reserve(ids.size());
  auto item = db.Prepare(std::string("select ") + kItemColumns + " from newstab where id=?");
  for (const std::int64_t id : ids) {
    item.Bind(1, id);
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
  auto page = db.Prepare("select id from clsnewstab where " + selection.sql() +
                         " order by dtime desc,id desc limit ? offset ?");
  int index = 0;
  BindValues(page, selection.values(), index);
  page.Bind(++index, window.limit);
  page.Bind(++index, window.offset);
  while (page.Step())
    ids.push_back(page.Int(0));
  return ReadItems(db, ids);
}

std::vector<std::string> CategoryKeywords(store::Database& db, std::int64_t clsid) {
  std::vector<std::string> keywords;
  auto query = db.Prepare("select keyword from keystrings where clsid=?");
  query.Bind(1, clsid);
  while (query.Step())
    keywords.push_back(query.Text(0));
  return keywords;
}

std::vector<std::string> CategoryKeywordsNamed(store::Database& db, const std::string& cls) {
  std::vector<std::string> keywords;
  auto query = db.Prepare("select keystrings.keyword from keystrings inner join clstab on "
                          "keystrings.clsid=clstab.clsid where clstab.cls=?");
  query.Bind(1, cls);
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

  const bool aged = !since.empty();
  const std::string sql = std::string("select dtime,id from newstab where keyword=? and newstype=?") +
                          (aged ? " and dtime>?" : "") + filter.conditions +
                          (filter.unreadOnly ? " and zt=0" : "") + " order by dtime desc,id desc";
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
      store::Statement read = db.Prepare(sql);
      read.Bind(1, keyword);
      read.Bind(2, kind);
      int index = 2;
      if (aged) read.Bind(++index, since);
      for (const std::string& parameter : filter.parameters)
        read.Bind(++index, parameter);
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

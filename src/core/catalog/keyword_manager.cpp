/*
 * Serves the keyword manager window: it reads keystrings joined to clstab for the category filter
 * and the search, and applies batch changes to ticked ids. Every read goes through kRowColumns and
 * ReadRows, so the select list must keep KeywordRow's field order. The batch changes share Batch,
 * which refuses an empty tick list and runs every per-id statement plus an optional follow-up in
 * one transaction. Deleting runs PurgeItemsOfDisabledKeywords as that follow-up, so the purge
 * commits or fails with the deletes.
 */
#include "core/catalog/keyword_manager.h"

#include "core/catalog/catalog_messages.h"
#include "core/catalog/keywords.h"
#include "core/store/sql_text.h"

#include <functional>

namespace lanshan::catalog {

namespace {

// The trailing space matters because callers append "where" or "order by" directly. The inner join
// drops keywords whose clsid has no category row.
constexpr char kRowColumns[] = "select keystrings.id, keystrings.clsid, clstab.cls, keystrings.keyword, "
                               "keystrings.source, keystrings.isvalid, keystrings.cjdt1, keystrings.cjdt2 "
                               "from clstab inner join keystrings on clstab.clsid = keystrings.clsid ";

// Column indexes follow the select list in kRowColumns one to one.
std::vector<KeywordRow> ReadRows(store::Statement& query) {
  std::vector<KeywordRow> rows;
  while (query.Step())
    rows.push_back({query.Int(0), query.Int(1), query.Text(2), query.Text(3), query.Text(4), query.Bool(5),
                    query.Text(6), query.Text(7)});
  return rows;
}

// A LIKE pattern that matches `text` literally anywhere.
std::string ContainsPattern(std::string_view text) {
  std::string pattern = "%";
  for (char c : text) {
    if (c == '%' || c == '_' || c == '\\') pattern += '\\';
    pattern += c;
  }
  return pattern + "%";
}

// `after` runs once, after every id and before Commit, so its work lands only together with the
// changes.
Outcome Batch(store::Database& db, const std::vector<std::int64_t>& ids, const char* tickReminder,
              const std::function<void(std::int64_t)>& change, const std::function<void()>& after = {}) {
  if (ids.empty()) return Outcome::Refused(tickReminder);
  try {
    store::Transaction transaction(db);
    for (std::int64_t id : ids)
      change(id);
    if (after) after();
    transaction.Commit();
    return Outcome::Done();
  } catch (const store::DatabaseError&) {
    return Outcome{};
  }
}

} // namespace

std::vector<std::string> KeywordCategoryFilter(store::Database& db) {
  // kAll comes first, so the filter's first entry lists every keyword.
  std::vector<std::string> names{messages::kAll};
  auto query = db.Prepare("select cls from clstab order by clsid desc");
  while (query.Step())
    names.push_back(query.Text(0));
  return names;
}

std::vector<KeywordRow> ListKeywords(store::Database& db, std::string_view categoryFilter) {
  if (categoryFilter == messages::kAll) {
    auto query = db.Prepare(std::string(kRowColumns) + "order by keystrings.clsid, keystrings.id");
    return ReadRows(query);
  }
  // Matches by name, so if two categories share a name, the keywords of both are listed.
  auto query = db.Prepare(std::string(kRowColumns) + "where clstab.cls=? order by keystrings.id");
  query.BindAll(categoryFilter);
  return ReadRows(query);
}

std::vector<KeywordRow> SearchKeywords(store::Database& db, const KeywordSearch& search) {
  // The source is always part of the condition, so the default "全部" finds only rows whose stored
  // source is that text.
  store::SqlText sql(std::string(kRowColumns) + "where keystrings.source=?", search.source);
  if (!search.text.empty())
    sql.Add(" and keystrings.keyword like ? escape '\\'", ContainsPattern(search.text));
  // Any state text other than these two adds no condition.
  if (search.state == messages::kEnabledState) sql.Add(" and keystrings.isvalid<>0");
  if (search.state == messages::kDisabledState) sql.Add(" and keystrings.isvalid=0");
  auto query = sql.Add(" order by keystrings.clsid, keystrings.id").Prepare(db);
  return ReadRows(query);
}

std::string DeleteKeywordQuestion(std::string_view keyword) {
  return "您确定要删除关键词：" + std::string(keyword) + "吗?";
}

// `count` comes from the caller and is not checked against the ids later passed to DeleteKeywords.
std::string BatchDeleteQuestion(std::size_t count) {
  return "您确定要批量删除勾选的" + std::to_string(count) + "个关键词吗?";
}

Outcome SetKeywordsEnabled(store::Database& db, const std::vector<std::int64_t>& ids, bool enabled) {
  return Batch(db, ids, messages::kTickForEnabled, [&](std::int64_t id) {
    db.Execute("update keystrings set isvalid=? where id=?", enabled, id);
  });
}

Outcome MoveKeywordsToCategory(store::Database& db, const std::vector<std::int64_t>& ids,
                               std::int64_t clsid) {
  return Batch(db, ids, messages::kTickForCategory,
               [&](std::int64_t id) { db.Execute("update keystrings set clsid=? where id=?", clsid, id); });
}

Outcome SetKeywordsSource(store::Database& db, const std::vector<std::int64_t>& ids,
                          std::string_view source) {
  return Batch(db, ids, messages::kTickForSource,
               [&](std::int64_t id) { db.Execute("update keystrings set source=? where id=?", source, id); });
}

Outcome DeleteKeywords(store::Database& db, const std::vector<std::int64_t>& ids) {
  // The purge runs after all deletes and inside the same transaction.
  return Batch(
      db, ids, messages::kTickForDelete,
      [&](std::int64_t id) { db.Execute("delete from keystrings where id=?", id); },
      [&] { PurgeItemsOfDisabledKeywords(db); });
}

} // namespace lanshan::catalog

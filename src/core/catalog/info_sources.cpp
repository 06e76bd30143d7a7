/*
 * Keeps the websource rows that list crawl sources: it lists them, adds and edits one under a
 * check on name and address, deletes one, and changes the mode or kind of many ticked ids at once.
 * Add and edit run the check and the write inside one transaction. The two batch changes share
 * Batch, which runs every per-id update in one transaction. Edit and both batch changes clear
 * cjdt. ModeText and ModeValue map idepth to the list texts and back.
 */
#include "core/catalog/info_sources.h"

#include <functional>

namespace lanshan::catalog {

namespace {

// A match on either the name or the address counts as taken. Edit passes its own id, so a row that
// keeps its own name or address does not clash with itself; Add passes 0.
bool Taken(store::Database& db, const WebsiteInput& input, std::int64_t exceptId) {
  return db.QueryInt("select count(*) from websource where id<>? and (webname=? or website=?)", exceptId,
                     input.name, input.address) > 0;
}

std::string TakenMessage(const WebsiteInput& input, const char* ending) {
  return "网站:" + input.name + " 或网址:" + input.address + ending;
}

// All rows or none: a batch that fails half-way leaves the list as it was,
// so the grid, which shows the change only on success, stays true.
Outcome Batch(store::Database& db, const std::vector<std::int64_t>& ids, const char* tickReminder,
              const std::function<void(std::int64_t)>& change) {
  // An empty tick list is refused before any transaction starts, so the database is not touched.
  if (ids.empty()) return Outcome::Refused(tickReminder);
  try {
    store::Transaction transaction(db);
    for (std::int64_t id : ids)
      change(id);
    transaction.Commit();
    return Outcome::Done();
  } catch (const store::DatabaseError&) {
    // An empty Outcome has ok and changed false and no message, so the window shows nothing and
    // does not refresh.
    return Outcome{};
  }
}

} // namespace

// Values outside 0..2 read as the quickest mode, so a stored 5 shows as kModeQuickest and is
// written back as 0 by ModeValue.
std::string ModeText(std::int64_t idepth) {
  if (idepth == 2) return kModeDeep;
  if (idepth == 1) return kModeFast;
  return kModeQuickest;
}

// Any unmatched text, such as a blank cell or a misspelt mode in a workbook, gives 1, the fast
// mode at kPresetModePosition.
std::int64_t ModeValue(std::string_view text) {
  if (text == kModeQuickest) return 0;
  if (text == kModeDeep) return 2;
  return 1;
}

std::vector<InfoSource> ListInfoSources(store::Database& db) {
  std::vector<InfoSource> sources;
  // The select list follows InfoSource's field order, which the brace initialiser below relies on.
  auto query =
      db.Prepare("select id, webname, website, newstype, idepth, cjdt from websource order by id desc");
  while (query.Step())
    sources.push_back(
        {query.Int(0), query.Text(1), query.Text(2), query.Text(3), query.Int(4), query.Text(5)});
  return sources;
}

Outcome AddInfoSource(store::Database& db, const WebsiteInput& input, std::string_view kind,
                      std::int64_t depth) {
  try {
    store::Transaction transaction(db);
    // The refusal returns before Commit, so nothing is written.
    if (Taken(db, input, 0)) return Outcome::Refused(TakenMessage(input, "已经存在,不能重复添加!"));
    db.Execute("insert into websource(webname, website, newstype, idepth) values(?, ?, ?, ?)", input.name,
               input.address, kind, depth);
    // Read before Commit, while the insert is still the connection's latest one.
    const std::int64_t id = db.LastInsertId();
    transaction.Commit();
    return Outcome::Done(id);
  } catch (const store::DatabaseError& e) {
    // Add reports the bare database text, while Edit prefixes kEditInfoSourceError.
    return Outcome::Refused(e.what());
  }
}

Outcome EditInfoSource(store::Database& db, std::int64_t id, const WebsiteInput& input, std::string_view kind,
                       std::int64_t depth) {
  try {
    store::Transaction transaction(db);
    if (Taken(db, input, id)) return Outcome::Refused(TakenMessage(input, "已经存在,不能重复!"));
    // Without a stamp the crawler takes the changed website at once, asked for whole.
    db.Execute("update websource set webname=?, website=?, newstype=?, idepth=?, cjdt=NULL where id=?",
               input.name, input.address, kind, depth, id);
    transaction.Commit();
    return Outcome::Done(id);
  } catch (const store::DatabaseError& e) {
    return Outcome::Refused(messages::kEditInfoSourceError + std::string(e.what()));
  }
}

// A single statement with no transaction or name check, and an id with no row still gives
// Done(id).
Outcome DeleteInfoSource(store::Database& db, std::int64_t id) {
  try {
    db.Execute("delete from websource where id=?", id);
    return Outcome::Done(id);
  } catch (const store::DatabaseError&) {
    return Outcome{};
  }
}

std::string DeleteInfoSourceQuestion(std::string_view name) {
  return "您确定要删除网站：" + std::string(name) + "吗?";
}

Outcome SetInfoSourcesMode(store::Database& db, const std::vector<std::int64_t>& ids, std::int64_t depth) {
  return Batch(db, ids, messages::kTickForMode, [&](std::int64_t id) {
    // `depth` is stored as given; a value outside 0..2 lists as the quickest mode through
    // ModeText.
    db.Execute("update websource set idepth=?, cjdt=NULL where id=?", depth, id);
  });
}

Outcome SetInfoSourcesKind(store::Database& db, const std::vector<std::int64_t>& ids, std::string_view kind) {
  return Batch(db, ids, messages::kTickForKind, [&](std::int64_t id) {
    db.Execute("update websource set newstype=?, cjdt=NULL where id=?", kind, id);
  });
}

} // namespace lanshan::catalog

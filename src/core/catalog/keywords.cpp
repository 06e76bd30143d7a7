/*
 * Adds, edits, finds and deletes keystrings rows, and builds the tree of enabled keywords under
 * each category. Add and edit first clean the typed text with CleanKeywordText. Then, inside one
 * transaction, they refuse a text held by another row or a clsid with no category before writing.
 * Deletion removes the row and then the newstab items of disabled keywords in the same
 * transaction. Failures become messages prefixed with the operation's error text, and
 * LoadKeywordTree keeps whatever rows it read before a failure.
 */
#include "core/catalog/keywords.h"

#include "core/catalog/catalog_messages.h"
#include "core/catalog/catalog_text.h"

namespace lanshan::catalog {

namespace {

std::string Exists(const std::string& text) {
  return "关键词[" + text + "]已经存在，不能重复!";
}

// Edit passes its own id so that re-saving unchanged text is allowed; Add passes 0.
bool TextTakenByOther(store::Database& db, const std::string& text, std::int64_t id) {
  return db.QueryInt("select count(*) from keystrings where keyword=? and id<>?", text, id) > 0;
}

bool CategoryExists(store::Database& db, std::int64_t clsid) {
  return db.QueryInt("select count(*) from clstab where clsid=?", clsid) > 0;
}

constexpr char kNoSuchCategory[] = "分类栏目不存在";

} // namespace

std::optional<Keyword> FindKeyword(store::Database& db, std::int64_t id) {
  auto query = db.Prepare("select id, clsid, keyword, source, isvalid from keystrings where id=?");
  query.BindAll(id);
  if (!query.Step()) return std::nullopt;
  return Keyword{query.Int(0), query.Int(1), query.Text(2), query.Text(3), query.Bool(4)};
}

KeywordOutcome AddKeyword(store::Database& db, const Keyword& input, std::string_view sourceScope) {
  KeywordOutcome outcome;
  const std::string text = CleanKeywordText(input.text);
  // Text that is empty after cleaning is refused before the database is opened for writing.
  if (text.empty()) {
    outcome.message = messages::kKeywordEmpty;
    return outcome;
  }
  try {
    store::Transaction transaction(db);
    // Both refusals return before Commit, so nothing is written.
    if (TextTakenByOther(db, text, 0)) {
      outcome.message = Exists(text);
      return outcome;
    }
    if (!CategoryExists(db, input.clsid)) {
      outcome.message = messages::kSaveKeywordError + std::string(kNoSuchCategory);
      return outcome;
    }
    db.Execute("insert into keystrings(clsid, keyword, isvalid, source) values(?, ?, ?, ?)", input.clsid,
               text, input.enabled, input.source);
    // Read before Commit, while the insert is still the latest one.
    outcome.id = db.LastInsertId();
    transaction.Commit();
  } catch (const store::DatabaseError& e) {
    outcome.message = messages::kSaveKeywordError + std::string(e.what());
    return outcome;
  }
  // Reached only after Commit, so a refusal or error leaves ok and changed false.
  outcome.ok = outcome.changed = true;
  // For example, an enabled keyword with source kSourceAll under the scope kEveryWebsiteScope
  // gives true. The same keyword with kSourceWebsites, or while disabled, gives false.
  outcome.startNewKeyCollector =
      input.enabled && input.source == kSourceAll && sourceScope == kEveryWebsiteScope;
  return outcome;
}

Outcome EditKeyword(store::Database& db, std::int64_t id, const Keyword& input) {
  const std::string text = CleanKeywordText(input.text);
  // Edit returns a plain Outcome, so it never asks for the new-keyword collector.
  if (text.empty()) return Outcome::Refused(messages::kKeywordEmpty);
  try {
    store::Transaction transaction(db);
    if (TextTakenByOther(db, text, id)) return Outcome::Refused(Exists(text));
    if (!CategoryExists(db, input.clsid))
      return Outcome::Refused(messages::kSaveKeywordError + std::string(kNoSuchCategory));
    db.Execute("update keystrings set clsid=?, keyword=?, isvalid=?, source=? where id=?", input.clsid, text,
               input.enabled, input.source, id);
    transaction.Commit();
    return Outcome::Done(id);
  } catch (const store::DatabaseError& e) {
    return Outcome::Refused(messages::kSaveKeywordError + std::string(e.what()));
  }
}

void PurgeItemsOfDisabledKeywords(store::Database& db) {
  // Items are matched by text against rows still in keystrings with isvalid 0. An item whose
  // keyword row no longer exists matches no row here.
  db.Execute("delete from newstab where keyword in (select keyword from keystrings where isvalid=0)");
}

Outcome DeleteKeyword(store::Database& db, std::int64_t id) {
  try {
    store::Transaction transaction(db);
    db.Execute("delete from keystrings where id=?", id);
    PurgeItemsOfDisabledKeywords(db);
    transaction.Commit();
    return Outcome::Done(id);
  } catch (const store::DatabaseError& e) {
    return Outcome::Refused(messages::kDeleteKeywordError + std::string(e.what()));
  }
}

KeywordTree LoadKeywordTree(store::Database& db) {
  KeywordTree tree;
  try {
    // Categories come by position, iord, with clsid breaking ties between equal positions.
    auto categories = db.Prepare("select clsid, cls from clstab order by iord, clsid");
    auto keywords =
        db.Prepare("select id, keyword from keystrings where clsid=? and isvalid<>0 order by id desc");
    while (categories.Step()) {
      auto& category = tree.categories.emplace_back();
      category.clsid = categories.Int(0);
      category.name = categories.Text(1);
      // Reset lets the one prepared statement run again for each category after the previous
      // category's steps.
      keywords.Reset();
      keywords.BindAll(category.clsid);
      while (keywords.Step())
        category.keywords.push_back({keywords.Int(0), keywords.Text(1)});
    }
  } catch (const store::DatabaseError& e) {
    // The categories already added to `tree` stay, so the caller can show a partial tree with the
    // message.
    tree.error = messages::kLoadTreeError + std::string(e.what());
  }
  return tree;
}

} // namespace lanshan::catalog

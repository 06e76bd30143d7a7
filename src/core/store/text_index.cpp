#include "core/store/text_index.h"

#include <algorithm>
#include <string>

namespace lanshan::store {

namespace {

// External content: the index stores no second copy of the text, only its
// trigrams. No per-column sizes either: results are never ranked.
//
// Writing to the index costs a new index segment per transaction, and the
// collectors commit every item on its own. So new and changed rows first go
// to a pending list, and the oldest kTextIndexBatch of the list go into the
// index together (one segment for all of them) whenever it holds that many.
// Segments are merged eight at a time rather than four: fewer rewrites of the
// same entries as the index grows, still few segments for a search to read.
// Searches take the pending rows as candidates too. Updates of other columns
// (the read mark, set for every item shown) leave all of it alone.
//
// A new index starts with every existing row pending rather than built in
// one go: that took half a minute per 200,000 items on the first start after
// the upgrade. The collectors' appends then take the rows in a batch at a
// time, and until they have, searches find those rows as before the index.
struct IndexNames {
  std::string table;
  std::string index;
  std::string pending;
  std::string plain;     // ", title, bt"
  std::string oldValues; // ", old.title, old.bt"
};

IndexNames Names(std::string_view table, std::string_view columns) {
  IndexNames names{std::string(table), std::string(table) + "fts", std::string(table) + "ftspending", {}, {}};
  std::size_t at = 0;
  while (at < columns.size()) {
    const std::size_t comma = std::min(columns.find(',', at), columns.size());
    const std::string column(columns.substr(at, comma - at));
    names.oldValues += ", old." + column;
    names.plain += ", " + column;
    at = comma + 1;
  }
  return names;
}

// The pending list and the triggers, each only where it is missing.
std::string KeeperScript(const IndexNames& n) {
  // A row leaves the index (or the pending list, if it is still waiting).
  const std::string forget = "INSERT INTO " + n.index + "(" + n.index + ", rowid" + n.plain +
                             ") SELECT 'delete', old.id" + n.oldValues + " WHERE NOT EXISTS (SELECT 1 FROM " +
                             n.pending + " WHERE id=old.id); " + "DELETE FROM " + n.pending +
                             " WHERE id=old.id; ";
  const std::string wait = "INSERT OR IGNORE INTO " + n.pending + "(id) VALUES(new.id); ";
  const std::string oldest =
      "(SELECT id FROM " + n.pending + " ORDER BY id LIMIT " + std::to_string(kTextIndexBatch) + ")";
  const std::string takeIn = "INSERT INTO " + n.index + "(rowid" + n.plain + ") SELECT id" + n.plain +
                             " FROM " + n.table + " WHERE id IN " + oldest + "; DELETE FROM " + n.pending +
                             " WHERE id IN " + oldest + "; ";
  std::string script;
  script += "CREATE TABLE IF NOT EXISTS " + n.pending + "(id INTEGER PRIMARY KEY);";
  script += "CREATE TRIGGER IF NOT EXISTS " + n.index + "_insert AFTER INSERT ON " + n.table + " BEGIN " +
            wait + "END;";
  script += "CREATE TRIGGER IF NOT EXISTS " + n.index + "_flush AFTER INSERT ON " + n.pending +
            " WHEN (SELECT count(*) FROM " + n.pending + ") >= " + std::to_string(kTextIndexBatch) +
            " BEGIN " + takeIn + "END;";
  script += "CREATE TRIGGER IF NOT EXISTS " + n.index + "_delete AFTER DELETE ON " + n.table + " BEGIN " +
            forget + "END;";
  script += "CREATE TRIGGER IF NOT EXISTS " + n.index + "_update AFTER UPDATE OF id" + n.plain + " ON " +
            n.table + " BEGIN " + forget + wait + "END;";
  return script;
}

std::string IndexScript(const IndexNames& n, std::string_view columns) {
  std::string script;
  script += "CREATE VIRTUAL TABLE " + n.index + " USING fts5(" + std::string(columns) + ", content='" +
            n.table + "', content_rowid='id', tokenize='trigram case_sensitive 0', columnsize=0);";
  script += "INSERT INTO " + n.index + "(" + n.index + ", rank) VALUES('automerge', 8);";
  // A list left from a lost index names rows of that one.
  script += "DROP TABLE IF EXISTS " + n.pending + "; CREATE TABLE " + n.pending + "(id INTEGER PRIMARY KEY);";
  // Before the trigger that takes batches in, so filling it takes none.
  script += "INSERT INTO " + n.pending + "(id) SELECT id FROM " + n.table + ";";
  return script + KeeperScript(n);
}

bool KeepersComplete(Database& db, const IndexNames& n) {
  return db.QueryInt("SELECT count(*) FROM sqlite_master WHERE (type='table' AND name=?) OR "
                     "(type='trigger' AND name IN (?, ?, ?, ?))",
                     n.pending, n.index + "_insert", n.index + "_flush", n.index + "_delete",
                     n.index + "_update") == 5;
}

// A file that lost a trigger or the pending list gets them back.
void CreateIndex(Database& db, std::string_view table, std::string_view columns) {
  const IndexNames names = Names(table, columns);
  const bool exists = db.HasTableOrView(names.index);
  if (exists && KeepersComplete(db, names)) return;
  Transaction transaction(db);
  db.ExecuteScript(exists ? KeeperScript(names) : IndexScript(names, columns));
  transaction.Commit();
}

// Length of the UTF-8 sequence a lead byte starts; 0 for a byte that starts none.
int SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Characters of a valid UTF-8 text without NUL; -1 for anything else.
int CharacterCount(std::string_view text) {
  int count = 0;
  for (std::size_t at = 0; at < text.size(); ++count) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const int length = SequenceLength(lead);
    if (length == 0 || lead == 0 || at + length > text.size()) return -1;
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
      const auto next = static_cast<unsigned char>(text[at + i]);
      if ((next & 0xC0) != 0x80) return -1;
      code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and code points past Unicode.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return -1;
    at += static_cast<std::size_t>(length);
  }
  return count;
}

} // namespace

void CreateTextIndexes(Database& db) {
  CreateIndex(db, "newstab", "title,bt,nrzy,source");
  CreateIndex(db, "blogstab", "title,source");
}

void FlushTextIndexes(Database& db) {
  Transaction transaction(db);
  for (const std::string table : {"newstab", "blogstab"}) {
    if (!db.HasTableOrView(table + "ftspending")) continue;
    std::string columns;
    for (const std::string& column : db.ColumnNames(table + "fts"))
      columns += ", " + column;
    // Names from the schema itself, not values.
    db.ExecuteScript("INSERT INTO " + table + "fts(rowid" + columns + ") SELECT id" + columns + " FROM " +
                     table + " WHERE id IN (SELECT id FROM " + table + "ftspending); DELETE FROM " + table +
                     "ftspending;");
  }
  transaction.Commit();
}

std::string_view TextIndexTerm(std::string_view word) {
  int characters = CharacterCount(word);
  if (characters < 0) return {};
  if (!word.empty() && static_cast<unsigned char>(word.back()) >= 0x80) {
    std::size_t last = word.size() - 1;
    while ((static_cast<unsigned char>(word[last]) & 0xC0) == 0x80)
      --last;
    word = word.substr(0, last);
    --characters;
  }
  return characters >= 3 ? word : std::string_view();
}

std::string TextIndexPhrase(std::string_view columns, std::string_view word) {
  std::string phrase = "{" + std::string(columns) + "} : \"";
  for (const char c : word) {
    if (c == '"') phrase += '"';
    phrase += c;
  }
  return phrase + "\"";
}

} // namespace lanshan::store

#include "core/store/text_index.h"

#include <algorithm>
#include <string>
#include <vector>

namespace lanshan::store {

namespace {

// External content read through a view that gives each row's indexed text:
// the index stores no second copy of the text, only its trigrams, and only
// which rows hold each one (detail=none): a candidate needs no more, and
// positions and columns would double the index.
//
// News: the plain headline (bt) once; the highlighted title beside it only
// when it is not that headline with <em> marks (older rows have no
// headline). The summary only of microblogs, whose text it is: searches read
// other rows' summaries literally. Then the source.
//
// Triggers keep a list of pending rows: an append only adds its id there,
// and TakeInPendingRows takes the oldest in batches, away from the
// collectors' transactions (one index segment per batch, not per item).
// Searches take the pending rows as candidates too. A deleted or changed row
// leaves the index through the view before it changes; updates of other
// columns (the read mark, set for every item shown) leave all of it alone.
// Segments are merged eight at a time rather than four: fewer rewrites of
// the same entries as the index grows, still few segments to read.
struct IndexShape {
  std::string_view table;
  std::string_view index;
  std::string_view pending;
  std::string_view view;
  std::string_view text;    // the view's SELECT
  std::string_view changes; // the table's columns the text is made of
};

constexpr std::string_view kColumns = "title, nrzy, source";

constexpr IndexShape kShapes[] = {
    {"newstab", kNewsTextIndex, kNewsTextIndexPending, kNewsTextIndexContent,
     "SELECT id, CASE WHEN coalesce(bt,'')='' THEN title WHEN title IS NULL OR "
     "replace(replace(title,'<em>',''),'</em>','')=bt THEN bt ELSE bt||char(10)||title END, "
     "CASE WHEN newstype='微博' THEN nrzy END, source FROM newstab",
     "id, title, bt, nrzy, source, newstype"},
    {"blogstab", kSubscriptionTextIndex, kSubscriptionTextIndexPending, kSubscriptionTextIndexContent,
     "SELECT id, title, NULL, source FROM blogstab", "id, title, source"},
};

std::string S(std::string_view text) {
  return std::string(text);
}

// The pending list, the view and the triggers, each only where it is missing.
// Names and SQL text come from kShapes, never from input.
std::string KeeperScript(const IndexShape& s) {
  const std::string index = S(s.index);
  const std::string forget = "INSERT INTO " + index + "(" + index + ", rowid, " + S(kColumns) +
                             ") SELECT 'delete', id, " + S(kColumns) + " FROM " + S(s.view) +
                             " WHERE id=old.id AND NOT EXISTS (SELECT 1 FROM " + S(s.pending) +
                             " WHERE id=old.id); DELETE FROM " + S(s.pending) + " WHERE id=old.id; ";
  const std::string wait = "INSERT OR IGNORE INTO " + S(s.pending) + "(id) VALUES(new.id); ";
  const std::string changes = " UPDATE OF " + S(s.changes) + " ON " + S(s.table);
  std::string script;
  script += "CREATE TABLE IF NOT EXISTS " + S(s.pending) + "(id INTEGER PRIMARY KEY);";
  script += "CREATE VIEW IF NOT EXISTS " + S(s.view) + "(id, " + S(kColumns) + ") AS " + S(s.text) + ";";
  script += "CREATE TRIGGER IF NOT EXISTS " + index + "_insert AFTER INSERT ON " + S(s.table) + " BEGIN " +
            wait + "END;";
  script += "CREATE TRIGGER IF NOT EXISTS " + index + "_delete BEFORE DELETE ON " + S(s.table) + " BEGIN " +
            forget + "END;";
  script +=
      "CREATE TRIGGER IF NOT EXISTS " + index + "_update BEFORE" + changes + " BEGIN " + forget + "END;";
  script += "CREATE TRIGGER IF NOT EXISTS " + index + "_updated AFTER" + changes + " BEGIN " + wait + "END;";
  return script;
}

// Every part of the index, of this shape or an older one.
std::string DropScript(const IndexShape& s) {
  std::string script;
  for (const char* suffix : {"_insert", "_delete", "_update", "_updated", "_flush"})
    script += "DROP TRIGGER IF EXISTS " + S(s.index) + suffix + ";";
  return script + "DROP TABLE IF EXISTS " + S(s.index) + "; DROP TABLE IF EXISTS " + S(s.pending) +
         "; DROP VIEW IF EXISTS " + S(s.view) + ";";
}

// A new index starts with every row pending rather than built in one go:
// building takes half a minute per 200,000 items, and the rows go in by
// batches in the background.
std::string IndexScript(const IndexShape& s) {
  const std::string index = S(s.index);
  std::string script = DropScript(s);
  script += "CREATE VIEW " + S(s.view) + "(id, " + S(kColumns) + ") AS " + S(s.text) + ";";
  script += "CREATE VIRTUAL TABLE " + index + " USING fts5(" + S(kColumns) + ", content='" + S(s.view) +
            "', content_rowid='id', tokenize='trigram case_sensitive 0', detail=none, columnsize=0);";
  script += "INSERT INTO " + index + "(" + index + ", rank) VALUES('automerge', 8);";
  script += "CREATE TABLE " + S(s.pending) + "(id INTEGER PRIMARY KEY);";
  script += "INSERT INTO " + S(s.pending) + "(id) SELECT id FROM " + S(s.table) + ";";
  return script + KeeperScript(s);
}

// Older indexes held positions and read the table itself.
bool IsCurrentShape(Database& db, const IndexShape& s) {
  const std::string sql =
      db.QueryText("SELECT sql FROM sqlite_master WHERE type='table' AND name=?", s.index);
  return sql.find("content='" + S(s.view) + "'") != std::string::npos &&
         sql.find("detail=none") != std::string::npos;
}

bool KeepersComplete(Database& db, const IndexShape& s) {
  const std::string i = S(s.index);
  return db.QueryInt("SELECT count(*) FROM sqlite_master WHERE (type='table' AND name=?) OR "
                     "(type='view' AND name=?) OR (type='trigger' AND name IN (?, ?, ?, ?))",
                     s.pending, s.view, i + "_insert", i + "_delete", i + "_update", i + "_updated") == 6;
}

// A file that lost a trigger, the view or the pending list gets them back.
void CreateIndex(Database& db, const IndexShape& s) {
  const bool current = IsCurrentShape(db, s);
  if (current && KeepersComplete(db, s)) return;
  Transaction transaction(db);
  db.ExecuteScript(current ? KeeperScript(s) : IndexScript(s));
  transaction.Commit();
}

// The oldest `limit` pending rows (all for a negative limit) into the index.
int TakeIn(Database& db, const IndexShape& s, int limit) {
  if (!db.HasTableOrView(S(s.pending))) return 0;
  const std::string oldest = "(SELECT id FROM " + S(s.pending) + " ORDER BY id LIMIT ?)";
  db.Execute("INSERT INTO " + S(s.index) + "(rowid, " + S(kColumns) + ") SELECT id, " + S(kColumns) +
                 " FROM " + S(s.view) + " WHERE id IN " + oldest,
             limit);
  db.Execute("DELETE FROM " + S(s.pending) + " WHERE id IN " + oldest, limit);
  return db.Changes();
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

// A word that may be found in a title only across or inside its <em>
// marks; the index holds the title without them.
bool MayMatchMarkup(std::string_view word) {
  if (word.find_first_of("<>") != std::string_view::npos) return true;
  for (std::size_t at = word.find('/'); at != std::string_view::npos; at = word.find('/', at + 1)) {
    const std::string_view tail = word.substr(at + 1, 2);
    if (tail.size() == 2 && (tail[0] | 0x20) == 'e' && (tail[1] | 0x20) == 'm') return true;
  }
  return false;
}

} // namespace

void CreateTextIndexes(Database& db) {
  for (const IndexShape& shape : kShapes)
    CreateIndex(db, shape);
}

void FlushTextIndexes(Database& db) {
  Transaction transaction(db);
  for (const IndexShape& shape : kShapes)
    TakeIn(db, shape, -1);
  transaction.Commit();
}

int TakeInPendingRows(Database& db, int limit) {
  Transaction transaction(db);
  int taken = 0;
  for (const IndexShape& shape : kShapes)
    if (taken < limit) taken += TakeIn(db, shape, limit - taken);
  transaction.Commit();
  return taken;
}

std::int64_t PendingTextIndexRows(Database& db) {
  std::int64_t rows = 0;
  for (const IndexShape& shape : kShapes)
    if (db.HasTableOrView(S(shape.pending))) rows += db.QueryInt("SELECT count(*) FROM " + S(shape.pending));
  return rows;
}

std::string_view TextIndexTerm(std::string_view word) {
  int characters = CharacterCount(word);
  if (characters < 0 || MayMatchMarkup(word)) return {};
  if (!word.empty() && static_cast<unsigned char>(word.back()) >= 0x80) {
    std::size_t last = word.size() - 1;
    while ((static_cast<unsigned char>(word[last]) & 0xC0) == 0x80)
      --last;
    word = word.substr(0, last);
    --characters;
  }
  return characters >= 3 ? word : std::string_view();
}

std::string TextIndexQuery(std::string_view term) {
  // Where each character starts; the trigrams asked for cover the term.
  std::vector<std::size_t> starts;
  for (std::size_t at = 0; at < term.size();) {
    starts.push_back(at);
    at += static_cast<std::size_t>(std::max(1, SequenceLength(static_cast<unsigned char>(term[at]))));
  }
  starts.push_back(term.size());
  const std::size_t characters = starts.size() - 1;
  std::vector<std::size_t> firsts;
  for (std::size_t first = 0; first + 3 <= characters; first += 3)
    firsts.push_back(first);
  // The last trigram ends with the term, overlapping the one before.
  if (characters >= 3 && characters % 3 != 0) firsts.push_back(characters - 3);
  std::string query;
  for (const std::size_t first : firsts) {
    if (!query.empty()) query += " AND ";
    query += '"';
    for (const char c : term.substr(starts[first], starts[first + 3] - starts[first])) {
      if (c == '"') query += '"';
      query += c;
    }
    query += '"';
  }
  return query;
}

} // namespace lanshan::store

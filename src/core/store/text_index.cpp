#include "core/store/text_index.h"

namespace lanshan::store {

namespace {

// External content: the index stores no second copy of the text, only its
// trigrams. No per-column sizes either: results are never ranked. Updates of
// other columns (the read mark, set for every item shown) leave it alone.
constexpr std::string_view kNewsIndex =
    "CREATE VIRTUAL TABLE newstabfts USING fts5(title, bt, nrzy, source, content='newstab', "
    "content_rowid='id', tokenize='trigram case_sensitive 0', columnsize=0);"
    "CREATE TRIGGER newstabfts_insert AFTER INSERT ON newstab BEGIN "
    "INSERT INTO newstabfts(rowid, title, bt, nrzy, source) VALUES(new.id, new.title, new.bt, new.nrzy, "
    "new.source); END;"
    "CREATE TRIGGER newstabfts_delete AFTER DELETE ON newstab BEGIN "
    "INSERT INTO newstabfts(newstabfts, rowid, title, bt, nrzy, source) "
    "VALUES('delete', old.id, old.title, old.bt, old.nrzy, old.source); END;"
    "CREATE TRIGGER newstabfts_update AFTER UPDATE OF id, title, bt, nrzy, source ON newstab BEGIN "
    "INSERT INTO newstabfts(newstabfts, rowid, title, bt, nrzy, source) "
    "VALUES('delete', old.id, old.title, old.bt, old.nrzy, old.source); "
    "INSERT INTO newstabfts(rowid, title, bt, nrzy, source) VALUES(new.id, new.title, new.bt, new.nrzy, "
    "new.source); END;"
    "INSERT INTO newstabfts(newstabfts) VALUES('rebuild');";

constexpr std::string_view kSubscriptionIndex =
    "CREATE VIRTUAL TABLE blogstabfts USING fts5(title, source, content='blogstab', content_rowid='id', "
    "tokenize='trigram case_sensitive 0', columnsize=0);"
    "CREATE TRIGGER blogstabfts_insert AFTER INSERT ON blogstab BEGIN "
    "INSERT INTO blogstabfts(rowid, title, source) VALUES(new.id, new.title, new.source); END;"
    "CREATE TRIGGER blogstabfts_delete AFTER DELETE ON blogstab BEGIN "
    "INSERT INTO blogstabfts(blogstabfts, rowid, title, source) "
    "VALUES('delete', old.id, old.title, old.source); END;"
    "CREATE TRIGGER blogstabfts_update AFTER UPDATE OF id, title, source ON blogstab BEGIN "
    "INSERT INTO blogstabfts(blogstabfts, rowid, title, source) "
    "VALUES('delete', old.id, old.title, old.source); "
    "INSERT INTO blogstabfts(rowid, title, source) VALUES(new.id, new.title, new.source); END;"
    "INSERT INTO blogstabfts(blogstabfts) VALUES('rebuild');";

void CreateIndex(Database& db, std::string_view name, std::string_view script) {
  if (db.HasTableOrView(name)) return;
  Transaction transaction(db);
  db.ExecuteScript(script);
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
  CreateIndex(db, kNewsTextIndex, kNewsIndex);
  CreateIndex(db, kSubscriptionTextIndex, kSubscriptionIndex);
}

bool TextIndexCanFind(std::string_view word) {
  return CharacterCount(word) >= 3;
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

/*
 * Checks the trigram indexes of newstab and blogstab and repairs them. A check first looks for
 * missing parts: the index, the engine's tables behind it, the pending list, the view and the
 * triggers. It reads the index only when all of them exist. Each problem becomes one fault per
 * index, with text for the user. Errors of a busy, full or failing file are rethrown rather than
 * reported. Repair rebuilds a faulty index in place, makes it anew if that fails, then checks it
 * again.
 */
#include "core/store/text_index_check.h"

#include "core/store/text_index.h"

#include <sqlite3.h>

#include <algorithm>
#include <string_view>

namespace lanshan::store {

namespace {

struct IndexedTable {
  std::string_view table;
  std::string_view index;
  std::string_view pending;
  std::string_view content;
};

constexpr IndexedTable kIndexed[] = {
    {"newstab", kNewsTextIndex, kNewsTextIndexPending, kNewsTextIndexContent},
    {"blogstab", kSubscriptionTextIndex, kSubscriptionTextIndexPending, kSubscriptionTextIndexContent}};

// Table, index and trigger names below come from kIndexed, never from input.
std::string MissingParts(Database& db, const IndexedTable& t) {
  if (!db.HasTableOrView(std::string(t.index))) return "缺少索引表";
  // The engine's own tables of the index; without one it cannot be rebuilt in place.
  for (const char* shadow : {"_data", "_idx", "_config"})
    if (!db.HasTableOrView(std::string(t.index) + shadow))
      return "缺少索引表 " + std::string(t.index) + shadow;
  if (!db.HasTableOrView(std::string(t.pending))) return "缺少待索引列表";
  if (!db.HasTableOrView(std::string(t.content))) return "缺少索引内容视图 " + std::string(t.content);
  // Every missing trigger is listed in one text, comma-separated; an empty result means all parts
  // exist.
  std::string missing;
  for (const char* suffix : kTextIndexTriggerSuffixes) {
    const std::string trigger = std::string(t.index) + suffix;
    if (db.QueryInt("SELECT count(*) FROM sqlite_master WHERE type='trigger' AND name=?", trigger) == 0)
      missing += (missing.empty() ? "缺少触发器 " : ", ") + trigger;
  }
  return missing;
}

bool TellsNothing(int code) {
  // Extended result codes carry the primary code in the low byte: SQLITE_IOERR_READ, 266, masks to
  // 10, which is SQLITE_IOERR.
  switch (code & 0xff) {
  case SQLITE_BUSY:
  case SQLITE_LOCKED:
  case SQLITE_NOMEM:
  case SQLITE_INTERRUPT:
  case SQLITE_IOERR:
  case SQLITE_FULL:
    return true;
  default:
    return false;
  }
}

// The waiting rows taken in, then every entry compared with the table.
// Rolled back: the check changes nothing.
std::string Mismatch(Database& db, const IndexedTable& t) {
  const std::string index(t.index);
  Transaction transaction(db);
  try {
    std::string columns;
    for (const std::string& column : db.ColumnNames(index))
      columns += ", " + column;
    // Pending rows are not in the index yet; once taken in first, they are not reported as
    // mismatches.
    db.ExecuteScript("INSERT INTO " + index + "(rowid" + columns + ") SELECT id" + columns + " FROM " +
                     std::string(t.content) + " WHERE id IN (SELECT id FROM " + std::string(t.pending) +
                     ");");
    // With rank 1 the engine also compares the index with its external content, the view.
    db.ExecuteScript("INSERT INTO " + index + "(" + index + ", rank) VALUES('integrity-check', 1);");
  } catch (const DatabaseError& e) {
    // A busy file or a full disk says nothing about the index.
    if (TellsNothing(e.code())) throw;
    return e.what();
  }
  return {};
}

void Rebuild(Database& db, const IndexedTable& t) {
  const std::string index(t.index);
  // Restores a missing view, trigger or pending list of both indexes, or replaces an index of an
  // older shape, before rebuilding.
  CreateTextIndexes(db);
  Transaction transaction(db);
  // Rebuild reads every row through the view, so nothing is left pending afterwards; both steps
  // commit together.
  db.ExecuteScript("INSERT INTO " + index + "(" + index + ") VALUES('rebuild'); DELETE FROM " +
                   std::string(t.pending) + ";");
  transaction.Commit();
}

// Every part dropped and made again; the rows wait to be taken in.
void MakeAnew(Database& db, const IndexedTable& t) {
  {
    Transaction transaction(db);
    for (const char* suffix : kTextIndexTriggerSuffixes)
      db.ExecuteScript("DROP TRIGGER IF EXISTS " + std::string(t.index) + suffix + ";");
    db.ExecuteScript("DROP TABLE IF EXISTS " + std::string(t.index) + "; DROP TABLE IF EXISTS " +
                     std::string(t.pending) + ";");
    // Committed before CreateTextIndexes, which then finds no index of the current shape and
    // builds a new one with every row pending.
    transaction.Commit();
  }
  CreateTextIndexes(db);
}

// One lookup: the engine reads the index's structure record.
std::string Unreadable(Database& db, const IndexedTable& t) {
  const std::string index(t.index);
  try {
    // A fixed three-character phrase asks for one trigram; LIMIT 1 stops at the first row found.
    db.QueryInt("SELECT count(*) FROM (SELECT rowid FROM " + index + " WHERE " + index +
                " MATCH '\"索引检\"' LIMIT 1)");
  } catch (const DatabaseError& e) {
    if (TellsNothing(e.code())) throw;
    return e.what();
  }
  return {};
}

std::vector<TextIndexFault> Check(Database& db, const IndexedTable& t) {
  std::string problem = MissingParts(db, t);
  // Entries are compared only once every part exists; an index without its tables or view cannot
  // be read.
  if (problem.empty()) problem = Mismatch(db, t);
  if (problem.empty()) return {};
  return {{std::string(t.index), problem}};
}

} // namespace

std::vector<TextIndexFault> CheckTextIndexes(Database& db) {
  std::vector<TextIndexFault> faults;
  for (const IndexedTable& t : kIndexed) {
    auto found = Check(db, t);
    faults.insert(faults.end(), found.begin(), found.end());
  }
  return faults;
}

// Cheaper than CheckTextIndexes: no pending rows are taken in and no entry is compared; only the
// structure is read.
std::vector<TextIndexFault> CheckTextIndexParts(Database& db) {
  std::vector<TextIndexFault> faults;
  for (const IndexedTable& t : kIndexed) {
    std::string problem = MissingParts(db, t);
    if (problem.empty()) problem = Unreadable(db, t);
    if (!problem.empty()) faults.push_back({std::string(t.index), problem});
  }
  return faults;
}

std::vector<std::string> RepairTextIndexes(Database& db, const std::vector<TextIndexFault>& faults) {
  std::vector<std::string> done;
  for (const IndexedTable& t : kIndexed) {
    if (std::none_of(faults.begin(), faults.end(),
                     [&](const TextIndexFault& f) { return f.index == t.index; }))
      continue;
    try {
      Rebuild(db, t);
      done.push_back("已重建全文索引 " + std::string(t.index));
    } catch (const DatabaseError&) {
      // When the rebuild itself fails, the index is dropped with its pending list and triggers and
      // made anew.
      MakeAnew(db, t);
      done.push_back("已删除并重新建立全文索引 " + std::string(t.index) + "，条目将在采集时陆续编入");
    }
    // A fault left after repair throws, and indexes later in the list are not reached.
    if (const auto left = Check(db, t); !left.empty())
      throw DatabaseError(kTextIndexDamagedMessage + DescribeFaults(left));
  }
  return done;
}

// One line per fault, index then problem, with no trailing newline; empty when there are no
// faults.
std::string DescribeFaults(const std::vector<TextIndexFault>& faults) {
  std::string text;
  for (const TextIndexFault& fault : faults)
    text += (text.empty() ? "" : "\n") + fault.index + ": " + fault.problem;
  return text;
}

} // namespace lanshan::store

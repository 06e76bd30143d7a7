#pragma once
// The engine's quick structural check of a database file (page links, cell
// bounds, the free list; not whether indexes match their tables). It reads
// every page, so it finds damage that opening the file and reading the
// schema pass over.

#include "core/store/database.h"

#include <string>

struct sqlite3;

namespace lanshan::store {

inline constexpr char kCheckFailedMessage[] = "数据库文件检查未通过，文件可能已损坏：";

struct CheckOutcome {
  enum class Kind {
    Sound,
    Damaged,   // the check found faults, or the file could not be read
    Unchecked, // busy or out of memory: nothing is known about the file
  };
  Kind kind = Kind::Unchecked;
  std::string report; // the engine's first findings, one per line
};

CheckOutcome QuickCheck(sqlite3* db);
inline CheckOutcome QuickCheck(Database& db) {
  return QuickCheck(db.handle());
}

} // namespace lanshan::store

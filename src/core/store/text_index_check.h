#pragma once
// Checking the trigram text indexes against their tables, and rebuilding a
// damaged one. A damaged index stops every append and delete of its table
// (its triggers write into it), so collection and clean-up stop with it.

#include "core/store/database.h"

#include <string>
#include <vector>

namespace lanshan::store {

inline constexpr char kTextIndexDamagedMessage[] = "全文索引检查未通过：";

struct TextIndexFault {
  std::string index;   // kNewsTextIndex or kSubscriptionTextIndex
  std::string problem; // the engine's message, or what is missing
};

// Every fault of the two indexes: missing parts, an index that does not
// match its table (the waiting rows taken in first: they are no fault), or
// one the engine cannot read. Leaves the file as it was.
std::vector<TextIndexFault> CheckTextIndexes(Database& db);

// What start-up can afford on a large file: every part there and the index
// readable, without comparing it with its table.
std::vector<TextIndexFault> CheckTextIndexParts(Database& db);

// Rebuilds each faulty index from its table (or, when even that fails, makes
// it anew with every row waiting). Lines saying what was done; throws
// DatabaseError when an index still fails its check.
std::vector<std::string> RepairTextIndexes(Database& db, const std::vector<TextIndexFault>& faults);

// "index: problem", one line each.
std::string DescribeFaults(const std::vector<TextIndexFault>& faults);

} // namespace lanshan::store

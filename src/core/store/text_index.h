#pragma once
// Trigram full-text indexes over the searched text of the item tables, kept
// by triggers. They only narrow a search down to candidate rows: the literal
// conditions that follow decide what matches.
//
// Each index stores only which rows hold each trigram (no positions, no
// columns): a word is asked for as all of its trigrams (TextIndexQuery), and
// the columns it was found in are the literal conditions' business.
// Per row: the plain title once, the summary of microblogs only, the source.

#include "core/store/database.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace lanshan::store {

// Index of newstab; its rowid is newstab.id.
inline constexpr char kNewsTextIndex[] = "newstabfts";
// Index of blogstab over title and source; its rowid is blogstab.id.
inline constexpr char kSubscriptionTextIndex[] = "blogstabfts";
// Ids of the rows added or changed since the index last took them in: they
// are candidates of every search until then.
inline constexpr char kNewsTextIndexPending[] = "newstabftspending";
inline constexpr char kSubscriptionTextIndexPending[] = "blogstabftspending";
// Views giving each row's indexed text (title, nrzy, source): the indexes'
// external content.
inline constexpr char kNewsTextIndexContent[] = "newstabftstext";
inline constexpr char kSubscriptionTextIndexContent[] = "blogstabftstext";

// newstab's summary (nrzy) is in the index for rows of this newstype only;
// a search through the summary of other rows must read them literally.
inline constexpr char kTextIndexSummaryKind[] = "微博";

// Triggers of each index: its name followed by one of these.
inline constexpr const char* kTextIndexTriggerSuffixes[] = {"_insert", "_delete", "_update", "_updated"};

// Creates the indexes that are missing, with their triggers, and replaces
// an index of an older shape; the rows not yet in an index are pending.
void CreateTextIndexes(Database& db);

// Takes every pending row into the indexes now.
void FlushTextIndexes(Database& db);

// Takes at most `limit` of the oldest pending rows into the indexes, in one
// transaction; how many it took.
int TakeInPendingRows(Database& db, int limit);

// Rows of both tables waiting for their index.
std::int64_t PendingTextIndexRows(Database& db);

// The part of `word` to ask the index for, so that every row holding the
// word is among the rows found. The index reads stray continuation bytes
// after a character into that character, so a last character of more than
// one byte is left out. Empty when fewer than three characters remain, for a
// word that is not valid UTF-8 without NUL (the index reads those otherwise
// than instr() does), and for a word that may match only the highlight
// markup of a title ('<', '>' or "/em"): the index holds the plain title.
std::string_view TextIndexTerm(std::string_view word);

// One condition of the index's query language: every trigram of `term` (a
// TextIndexTerm) present in the row, in any column. Nothing in it is read
// as query syntax.
std::string TextIndexQuery(std::string_view term);

} // namespace lanshan::store

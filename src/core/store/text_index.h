#pragma once
// Trigram full-text indexes over the searched text columns of the item
// tables, kept by triggers. They only narrow a search down to candidate rows:
// the literal conditions that follow decide what matches.

#include "core/store/database.h"

#include <string>
#include <string_view>

namespace lanshan::store {

// Index of newstab over title, bt, nrzy and source; its rowid is newstab.id.
inline constexpr char kNewsTextIndex[] = "newstabfts";
// Index of blogstab over title and source; its rowid is blogstab.id.
inline constexpr char kSubscriptionTextIndex[] = "blogstabfts";
// Ids of the rows added or changed since the index last took them in: they
// are candidates of every search until then.
inline constexpr char kNewsTextIndexPending[] = "newstabftspending";
inline constexpr char kSubscriptionTextIndexPending[] = "blogstabftspending";

// Creates the indexes that are missing, with their triggers; the rows already
// there are pending.
void CreateTextIndexes(Database& db);

// Whenever this many rows are pending, the oldest this many go into the index.
inline constexpr int kTextIndexBatch = 1024;

// Takes every pending row into the indexes now.
void FlushTextIndexes(Database& db);

// The part of `word` to ask the index for, so that every row holding the
// word is among the rows found. The index reads stray continuation bytes
// after a character into that character, so a last character of more than
// one byte is left out. Empty when fewer than three characters remain, or
// for a word that is not valid UTF-8 without NUL (the index reads those
// otherwise than instr() does).
std::string_view TextIndexTerm(std::string_view word);

// One condition of the index's query language: `word` as one literal phrase
// in the given space-separated columns ("bt title"). Nothing in the word is
// read as query syntax.
std::string TextIndexPhrase(std::string_view columns, std::string_view word);

} // namespace lanshan::store

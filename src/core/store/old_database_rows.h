#pragma once
// The rows of an older database without any SQL of its own. A chosen file
// may carry triggers, views, indexes and table definitions that would run in
// the user's database (and in every later write to it); only the rows of the
// program's own tables come across, into tables of this build's schema.

#include "core/store/database.h"

#include <string>

namespace lanshan::store {

// Turns off everything by which a file's schema could run code of its own
// beyond the engine's plain functions, and writes to the engine's internals.
void DistrustSchema(sqlite3* db);

// Drops every trigger, view and index of a copy of the chosen file, so that
// upgrading it runs nothing but the upgrade's own statements.
void StripToTables(Database& copy);

// Makes `target` (a new file) a database of this build's own schema holding
// the rows of the program's tables of `upgraded`: a stripped copy brought to
// the current layout, so that older rows already hold the values the upgrade
// gives them. Throws DatabaseError.
void RebuildFromRows(const std::string& target, const std::string& upgraded);

} // namespace lanshan::store

#pragma once
// An exact count of the stored non-microblog items, kept by triggers so the
// count line costs the same at any table size.
//
// The counter is schema: it belongs with the other tables of the upgrade.
// Until the upgrade installs it, InstallItemCounter does so on demand and
// CountNonWeiboItems falls back to counting the table.

#include "store/database.h"

namespace lanshan::pages {

// Creates the counter table and its triggers when missing and fills the
// counter in the same immediate transaction, so no insert is missed. Idempotent.
void InstallItemCounter(store::Database& db);

// The SQL InstallItemCounter runs after creating the table (for the upgrade).
extern const char* const kItemCounterSchema;

} // namespace lanshan::pages

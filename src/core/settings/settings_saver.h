#pragma once
// Writing the settings dialog's values back into the sysset row.

#include "core/settings/settings.h"
#include "core/store/database.h"

namespace lanshan::settings {

// Writes every value the settings dialog edits into the sysset row, in one
// transaction: on failure the row is left as it was and the engine's
// store::DatabaseError propagates. Without a row nothing changes. Window and
// browser geometry and the reserved columns are not touched.
void SaveSettings(store::Database& db, const Settings& s);

} // namespace lanshan::settings

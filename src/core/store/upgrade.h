#pragma once

#include "core/store/database.h"

#include <string>

namespace lanshan::store {

// The layout this build brings a database to, kept in the file's
// user_version. A file of a higher number was made by a newer build, whose
// tables this one would not keep up; 0 is a file older than the numbering.
inline constexpr int kLayoutVersion = 1;

inline constexpr char kUpgradeFailedMessage[] = "升级旧版数据库时失败,请和开发人员联系：";

// Brings a database of any older edition up to the current layout; idempotent.
// On failure returns false and puts the engine's text into *error.
bool UpgradeDatabase(Database& db, std::string* error = nullptr);

} // namespace lanshan::store

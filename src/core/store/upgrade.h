#pragma once

#include "core/store/database.h"

#include <string>

namespace lanshan::store {

inline constexpr char kUpgradeFailedMessage[] = "升级旧版数据库时失败,请和开发人员联系：";

// Brings a database of any older edition up to the current layout; idempotent.
// On failure returns false and puts the engine's text into *error.
bool UpgradeDatabase(Database& db, std::string* error = nullptr);

} // namespace lanshan::store

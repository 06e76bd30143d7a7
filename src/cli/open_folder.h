#pragma once
// How the collecting commands open a program folder: its database, upgraded,
// and its settings row; whatever stands in the way is said on standard error.

#include "core/settings/settings.h"
#include "core/store/database.h"

#include <memory>
#include <optional>
#include <string>

namespace lanshan::cli {

struct OpenedFolder {
  std::unique_ptr<store::Database> db;
  settings::Settings settings;
};

// Whether the file is checked for damage before anything reads it.
enum class DamageCheck { Skip, Quick };

// appDir ends with a separator. Nothing comes back when the database cannot
// be opened, fails the check or its settings cannot be read; the reason has
// been printed by then.
std::optional<OpenedFolder> OpenFolderOrReport(const std::string& appDir, DamageCheck check);

} // namespace lanshan::cli

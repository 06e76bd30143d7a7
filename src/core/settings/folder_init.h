#pragma once
// Making a new program folder: the delivered database brought up to date,
// the page assets in image/ and an empty news.ini. `lanshan-cli init` and the
// window's first start in a folder without a database both use it.

#include "core/settings/program_assets.h"

#include <string>
#include <vector>

namespace lanshan::settings {

struct FolderInitOutcome {
  bool done = false;
  std::string error;              // why not, when not done
  std::vector<std::string> steps; // what was made, one line each
};

// The assets are copied over files of the same name that differ; other
// files in image/ (the pages the program writes) and an existing news.ini
// stay. A folder that already has a news.mdb only gets its assets brought up
// to date (UpdateProgramAssets). A failure before the database is complete
// leaves no news.mdb behind.
FolderInitOutcome InitProgramFolder(const std::string& dir, const std::string& assetsDir);

// A folder in use after a new version of the program was installed: every
// shipped asset that differs or is new is copied into image/ (made when
// missing); the database, news.ini and the generated pages stay.
FolderInitOutcome UpdateProgramAssets(const std::string& appDir, const std::string& assetsDir);

// Whether a start in `appDir` (trailing '/') makes a new folder: neither
// news.mdb nor its backup news.bak is there. A folder that lost its database
// but keeps a backup is left to the missing-file message, so the backup is
// never overwritten by a fresh, empty database.
bool IsUnusedProgramFolder(const std::string& appDir);

// A start in `appDir` (trailing '/'): an unused folder is made with the
// assets found; a folder in use gets its assets brought up to date. Assets
// that were not found are the error of an unused folder only: a folder in
// use is then left as it is (done, no steps).
FolderInitOutcome PrepareProgramFolder(const std::string& appDir, const AssetsLookup& assets);

} // namespace lanshan::settings

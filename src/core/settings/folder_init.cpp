/*
 * Sets up a program folder on disk, or brings an existing one up to date. PrepareProgramFolder
 * chooses the path with IsUnusedProgramFolder. An unused folder goes through InitProgramFolder:
 * assets are copied, the database is created and upgraded, and a starter news.ini is written. A
 * folder in use only gets UpdateProgramAssets. Every path reports through FolderInitOutcome: steps
 * for what was made, and error text when done is false.
 */
#include "core/settings/folder_init.h"

#include "core/store/database.h"
#include "core/store/delivered_database.h"
#include "core/store/startup_database.h"
#include "core/store/upgrade.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace lanshan::settings {

namespace fs = std::filesystem;

namespace {

// An empty folder means the current one, "./"; otherwise one '/' is ensured, so "data" becomes
// "data/".
std::string WithSeparator(std::string dir) {
  if (dir.empty()) return "./";
  if (dir.back() != '/') dir.push_back('/');
  return dir;
}

// Removes the database together with its SQLite side files, ignoring errors such as files that do
// not exist.
void RemoveDatabaseFiles(const std::string& path) {
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"})
    fs::remove(path + suffix, ec);
}

// Uses symlink_status, so a dangling symbolic link still counts as present, while a status error
// counts as absent.
bool Present(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// The shipped assets laid into image/: what differs or is new.
bool LayAssets(const std::string& appDir, const std::string& assetsDir, FolderInitOutcome& outcome) {
  std::error_code ec;
  const fs::path imageDir = fs::path(appDir) / "image";
  const std::size_t files = CopyAssets(assetsDir, imageDir, ec);
  if (ec) {
    outcome.error = "复制 " + assetsDir + " 到 " + imageDir.string() + " 失败: " + ec.message();
    return false;
  }
  outcome.steps.push_back("已复制 " + std::to_string(files) + " 个文件: " + assetsDir + " -> " +
                          imageDir.string());
  return true;
}

} // namespace

FolderInitOutcome InitProgramFolder(const std::string& dir, const std::string& assetsDir) {
  FolderInitOutcome outcome;
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    outcome.error = "无法创建目录 " + dir + ": " + ec.message();
    return outcome;
  }
  const std::string appDir = WithSeparator(dir);
  const std::string dbPath = appDir + store::kDatabaseFile;
  // An existing database is never created or upgraded here; only the assets are refreshed.
  if (Present(dbPath)) return UpdateProgramAssets(appDir, assetsDir);

  // The assets first: when they fail, no database stands in the way of another try.
  if (!LayAssets(appDir, assetsDir, outcome)) return outcome;

  try {
    store::CreateDeliveredDatabase(dbPath);
    std::string error;
    bool upgraded = false;
    {
      // The scope closes the database before the files are removed on failure.
      store::Database db(dbPath);
      upgraded = store::UpgradeDatabase(db, &error);
    }
    // A failed upgrade deletes every database file, so no half-made news.mdb blocks the next
    // attempt.
    if (!upgraded) {
      RemoveDatabaseFiles(dbPath);
      outcome.error = std::string(store::kUpgradeFailedMessage) + error;
      return outcome;
    }
  } catch (const std::exception& e) {
    RemoveDatabaseFiles(dbPath);
    outcome.error = std::string("创建数据库失败: ") + e.what();
    return outcome;
  }
  outcome.steps.push_back("已创建 " + dbPath);

  const std::string iniPath = appDir + "news.ini";
  // An existing news.ini is left as it is; a new one holds only the "[sys]" header.
  if (!Present(iniPath)) {
    std::ofstream ini(iniPath, std::ios::binary);
    ini << "[sys]\n";
    ini.close();
    // Checked after close, so an error while flushing at close also counts.
    if (!ini) {
      outcome.error = "无法写入 " + iniPath;
      return outcome;
    }
    outcome.steps.push_back("已创建 " + iniPath);
  }
  outcome.done = true;
  return outcome;
}

bool IsUnusedProgramFolder(const std::string& appDir) {
  // Expects `appDir` to end with '/', since the file names are appended directly.
  return !Present(appDir + store::kDatabaseFile) && !Present(appDir + "news.bak");
}

FolderInitOutcome UpdateProgramAssets(const std::string& appDir, const std::string& assetsDir) {
  FolderInitOutcome outcome;
  if (!LayAssets(WithSeparator(appDir), assetsDir, outcome)) return outcome;
  outcome.steps.push_back(WithSeparator(appDir) + store::kDatabaseFile + " 已存在,保持不变");
  outcome.done = true;
  return outcome;
}

FolderInitOutcome PrepareProgramFolder(const std::string& appDir, const AssetsLookup& assets) {
  if (!IsUnusedProgramFolder(appDir)) {
    // A folder in use runs without assets it cannot find, as it did before.
    if (!assets.Found()) return {true, {}, {}};
    FolderInitOutcome updated = UpdateProgramAssets(appDir, assets.dir.string());
    // Older page assets are no reason to refuse a start: the failure is told as a step.
    if (!updated.done) updated = {true, {}, {updated.error}};
    return updated;
  }
  // An unused folder without assets cannot be made; the lookup's error is returned with `done`
  // false.
  if (!assets.Found()) return {false, assets.error, {}};
  return InitProgramFolder(appDir, assets.dir.string());
}

} // namespace lanshan::settings

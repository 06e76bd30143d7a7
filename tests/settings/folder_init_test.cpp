/*
 * Tests how a program folder is set up: choosing it from `ProgramFolderFacts`, then building the
 * database, `news.ini` and the `image/` asset copy inside it. `FolderInitTest` writes an assets
 * tree holding `base.css` and `sub/page.js`, and every test compares against those two files. A
 * folder that already has `news.mdb`, or even only `news.bak`, never gets a fresh database or a
 * changed ini. Missing assets stop only a folder that has no database yet. The parameterized table
 * runs its cases through all three entry points: `PrepareProgramFolder` (takes an `AssetsLookup`),
 * `InitProgramFolder` and `UpdateProgramAssets` (both take the assets path).
 */
#include "core/settings/folder_init.h"

#include "core/settings/program_folder.h"
#include "core/store/database.h"
#include "core/store/startup_database.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace lanshan::settings {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes. A file that cannot be opened yields an empty string, so
// missing files compare as "".
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FolderInitTest : public ::testing::Test {
protected:
  // The folder `assets/sub` is created first so that the nested `page.js` can be opened for
  // writing. The contents "css" and "js" are what every later check expects under `image/`.
  FolderInitTest() {
    fs::create_directories(work_.File("assets/sub"));
    std::ofstream(work_.File("assets/base.css")) << "css";
    std::ofstream(work_.File("assets/sub/page.js")) << "js";
  }
  // The assets folder goes in as the first argument of `FindAssets`, which is the variable slot,
  // and the executable folder is left empty. The lookup therefore never depends on where the test
  // binary lives.
  AssetsLookup Assets() const { return FindAssets(work_.File("assets"), ""); }

  // Every folder these tests make lives under this temporary folder.
  TempDir work_;
};

// An installed executable folder with no database and no write right falls to the user data folder
// under the given XDG path.
TEST_F(FolderInitTest, FirstStartMakesTheUserDataFolder) {
  ProgramFolderFacts facts;
  facts.executableFolder = "/usr/bin";
  facts.executableFolderInstalled = true;
  facts.xdgDataHome = work_.File("xdg");
  const ProgramFolderChoice choice = DecideProgramFolder(facts);
  ASSERT_EQ(choice.kind, ProgramFolderKind::UserData);

  // `appDir` ends with a separator, so names like "image/base.css" can be appended to it directly
  // below.
  const FolderInitOutcome made = PrepareProgramFolder(choice.appDir, Assets());
  ASSERT_TRUE(made.done) << made.error;
  // A fresh folder reports exactly three step messages.
  EXPECT_EQ(made.steps.size(), 3u);

  const store::OpenOutcome opened = store::OpenNewsDatabase(choice.appDir);
  ASSERT_EQ(opened.kind, store::OpenOutcome::Kind::Opened) << opened.error;
  // A newly made database must already hold the `sysset` row, with `days` at 15.
  EXPECT_EQ(opened.db->QueryInt("SELECT days FROM sysset"), 15);
  EXPECT_EQ(ReadFile(choice.appDir + "image/base.css"), "css");
  EXPECT_EQ(ReadFile(choice.appDir + "image/sub/page.js"), "js");
  // The fresh ini holds only the section header, with a bare "\n" line end.
  EXPECT_EQ(ReadFile(choice.appDir + "news.ini"), "[sys]\n");
}

// Contrast with `MissingAssetsMakeNothing`: once `news.mdb` exists, an unfindable assets folder is
// no error. Nothing is redone, not even the asset deleted by hand.
TEST_F(FolderInitTest, FolderInUseIsLeftAsItIs) {
  // The trailing "/" matters because the code under test appends file names straight onto
  // `appDir`.
  const std::string appDir = work_.File("app") + "/";
  ASSERT_TRUE(InitProgramFolder(appDir, work_.File("assets")).done);
  std::ofstream(appDir + "news.ini") << "[sys]\nzoom=120\n";
  fs::remove(appDir + "image/base.css");
  // Snapshot of the database bytes, compared afterwards to show the file was not rewritten.
  const std::string database = ReadFile(appDir + "news.mdb");

  // Not even missing assets stop a folder that has its database.
  const FolderInitOutcome again = PrepareProgramFolder(appDir, FindAssets(work_.File("nowhere"), ""));
  EXPECT_TRUE(again.done) << again.error;
  EXPECT_TRUE(again.steps.empty());
  EXPECT_EQ(ReadFile(appDir + "news.mdb"), database);
  EXPECT_EQ(ReadFile(appDir + "news.ini"), "[sys]\nzoom=120\n");
  EXPECT_FALSE(fs::exists(appDir + "image/base.css"));
}

// `news.bak` alone makes the folder count as used. The database is neither recreated nor restored
// from the backup, and the backup stays byte for byte.
TEST_F(FolderInitTest, FolderThatKeepsOnlyItsBackupGetsNoFreshDatabase) {
  const std::string appDir = work_.File("app") + "/";
  fs::create_directories(appDir);
  std::ofstream(appDir + "news.bak") << "the last good copy";

  EXPECT_FALSE(IsUnusedProgramFolder(appDir));
  EXPECT_TRUE(PrepareProgramFolder(appDir, Assets()).done);
  EXPECT_FALSE(fs::exists(appDir + "news.mdb"));
  EXPECT_EQ(ReadFile(appDir + "news.bak"), "the last good copy");
}

// A folder with nothing in it needs the assets. The failure must name the path searched and leave
// no database behind.
TEST_F(FolderInitTest, MissingAssetsMakeNothing) {
  const std::string appDir = work_.File("xdg/lanshan-news") + "/";
  const FolderInitOutcome failed = PrepareProgramFolder(appDir, FindAssets(work_.File("nowhere"), ""));
  EXPECT_FALSE(failed.done);
  EXPECT_NE(failed.error.find(work_.File("nowhere")), std::string::npos) << failed.error;
  EXPECT_FALSE(fs::exists(appDir + "news.mdb"));
}

// `InitProgramFolder` on a used folder keeps the user's `news.mdb` and `news.ini` as they are, yet
// still copies the assets into `image/`.
TEST_F(FolderInitTest, InitOnAFolderInUseKeepsItsDatabaseAndIni) {
  const std::string appDir = work_.File("app") + "/";
  fs::create_directories(appDir);
  std::ofstream(appDir + "news.mdb") << "mine";
  std::ofstream(appDir + "news.ini") << "[sys]\nzoom=120\n";
  const FolderInitOutcome updated = InitProgramFolder(appDir, work_.File("assets"));
  EXPECT_TRUE(updated.done) << updated.error;
  EXPECT_EQ(ReadFile(appDir + "news.mdb"), "mine");
  EXPECT_EQ(ReadFile(appDir + "news.ini"), "[sys]\nzoom=120\n");
  EXPECT_EQ(ReadFile(appDir + "image/base.css"), "css");
}

// A folder in use after the package brought other assets: the shipped
// base.css and sub/page.js against what the folder's image/ holds.
struct AssetUpdateCase {
  // Test name, also printed by `PrintTo` and used as the gtest case name.
  const char* name;
  std::vector<std::pair<std::string, std::string>> before; // image/ files; none: no image/ at all
  // The exact set of regular files expected under `image/` afterwards. The count check in the test
  // means any extra file fails.
  std::vector<std::pair<std::string, std::string>> after;
  // The number the first step message must report as copied.
  std::size_t copied;
};

// Makes gtest print a case by its name rather than dumping the struct's bytes.
void PrintTo(const AssetUpdateCase& c, std::ostream* out) {
  *out << c.name;
}

// Copying goes by content. A differing `base.css` gives 1 copy, a missing `page.js` gives 1,
// identical files give 0, and no `image/` at all gives 2. Files not among the assets (`news.htm`,
// `history3.htm`) are left in place.
const AssetUpdateCase kAssetUpdates[] = {
    {"ChangedAssetIsReplaced",
     {{"base.css", "old css"}, {"sub/page.js", "js"}},
     {{"base.css", "css"}, {"sub/page.js", "js"}},
     1},
    {"NewAssetIsAdded", {{"base.css", "css"}}, {{"base.css", "css"}, {"sub/page.js", "js"}}, 1},
    {"GeneratedPagesStay",
     {{"news.htm", "page"}, {"history3.htm", "snapshot"}, {"base.css", "css"}, {"sub/page.js", "js"}},
     {{"news.htm", "page"}, {"history3.htm", "snapshot"}, {"base.css", "css"}, {"sub/page.js", "js"}},
     0},
    {"FolderWithoutImageGetsOne", {}, {{"base.css", "css"}, {"sub/page.js", "js"}}, 2},
};

// Reuses the `FolderInitTest` assets tree, so every case compares against the same two shipped
// files.
class AssetUpdateTest : public FolderInitTest, public ::testing::WithParamInterface<AssetUpdateCase> {};

TEST_P(AssetUpdateTest, EveryWayIntoAFolderInUseBringsItsAssetsUpToDate) {
  using Entry = std::function<FolderInitOutcome(const std::string& appDir)>;
  // The three ways into a used folder, run in turn against the same case.
  const std::pair<const char*, Entry> entries[] = {
      {"window", [this](const std::string& appDir) { return PrepareProgramFolder(appDir, Assets()); }},
      {"init", [this](const std::string& appDir) { return InitProgramFolder(appDir, work_.File("assets")); }},
      {"daemon",
       [this](const std::string& appDir) { return UpdateProgramAssets(appDir, work_.File("assets")); }},
  };
  // Each entry gets its own folder, "app-window", "app-init" or "app-daemon", so one run never
  // sees files another left.
  for (const auto& [entry, run] : entries) {
    // Labels any failure with the entry that produced it.
    SCOPED_TRACE(entry);
    const std::string appDir = work_.File(std::string("app-") + entry) + "/";
    fs::create_directories(appDir);
    // `news.mdb` makes the folder count as in use, so the entries only update assets. It must
    // still read "mine" at the end.
    std::ofstream(appDir + "news.mdb") << "mine";
    for (const auto& [name, text] : GetParam().before) {
      // Nested names such as "sub/page.js" need their parent folder before the file can be
      // written.
      fs::create_directories(fs::path(appDir + "image/" + name).parent_path());
      std::ofstream(appDir + "image/" + name) << text;
    }

    const FolderInitOutcome updated = run(appDir);

    ASSERT_TRUE(updated.done) << updated.error;
    // Even when 0 files are copied, a step message is produced, since the first one reports the
    // count.
    ASSERT_FALSE(updated.steps.empty());
    // `rfind(prefix, 0) == 0` checks that the first step starts with the count text. For
    // `ChangedAssetIsReplaced` the prefix carries 1.
    EXPECT_EQ(updated.steps.front().rfind("已复制 " + std::to_string(GetParam().copied) + " 个文件", 0), 0u)
        << updated.steps.front();
    for (const auto& [name, text] : GetParam().after)
      EXPECT_EQ(ReadFile(appDir + "image/" + name), text) << name;
    std::size_t files = 0;
    // Only regular files are counted, so the `sub` folder itself does not add one.
    // `GeneratedPagesStay` therefore expects 4.
    for (const auto& file : fs::recursive_directory_iterator(appDir + "image"))
      files += file.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, GetParam().after.size());
    EXPECT_EQ(ReadFile(appDir + "news.mdb"), "mine");
  }
}

// The generator returns the case name, so each name must consist only of characters gtest accepts
// in test names.
INSTANTIATE_TEST_SUITE_P(Cases, AssetUpdateTest, ::testing::ValuesIn(kAssetUpdates),
                         [](const ::testing::TestParamInfo<AssetUpdateCase>& c) {
                           return std::string(c.param.name);
                         });

} // namespace
} // namespace lanshan::settings

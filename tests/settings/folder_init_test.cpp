#include "core/settings/folder_init.h"

#include "core/settings/program_folder.h"
#include "core/store/database.h"
#include "core/store/startup_database.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace lanshan::settings {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FolderInitTest : public ::testing::Test {
protected:
  FolderInitTest() {
    fs::create_directories(work_.File("assets/sub"));
    std::ofstream(work_.File("assets/base.css")) << "css";
    std::ofstream(work_.File("assets/sub/page.js")) << "js";
  }
  AssetsLookup Assets() const { return FindAssets(work_.File("assets"), ""); }

  TempDir work_;
};

TEST_F(FolderInitTest, FirstStartMakesTheUserDataFolder) {
  ProgramFolderFacts facts;
  facts.executableFolder = "/usr/bin";
  facts.executableFolderInstalled = true;
  facts.xdgDataHome = work_.File("xdg");
  const ProgramFolderChoice choice = DecideProgramFolder(facts);
  ASSERT_EQ(choice.kind, ProgramFolderKind::UserData);

  const FolderInitOutcome made = PrepareProgramFolder(choice.appDir, Assets());
  ASSERT_TRUE(made.done) << made.error;
  EXPECT_EQ(made.steps.size(), 3u);

  const store::OpenOutcome opened = store::OpenNewsDatabase(choice.appDir);
  ASSERT_EQ(opened.kind, store::OpenOutcome::Kind::Opened) << opened.error;
  EXPECT_EQ(opened.db->QueryInt("SELECT days FROM sysset"), 15);
  EXPECT_EQ(ReadFile(choice.appDir + "image/base.css"), "css");
  EXPECT_EQ(ReadFile(choice.appDir + "image/sub/page.js"), "js");
  EXPECT_EQ(ReadFile(choice.appDir + "news.ini"), "[sys]\n");
}

TEST_F(FolderInitTest, FolderInUseIsLeftAsItIs) {
  const std::string appDir = work_.File("app") + "/";
  ASSERT_TRUE(InitProgramFolder(appDir, work_.File("assets")).done);
  std::ofstream(appDir + "news.ini") << "[sys]\nzoom=120\n";
  fs::remove(appDir + "image/base.css");
  const std::string database = ReadFile(appDir + "news.mdb");

  // Not even missing assets stop a folder that has its database.
  const FolderInitOutcome again = PrepareProgramFolder(appDir, FindAssets(work_.File("nowhere"), ""));
  EXPECT_TRUE(again.done) << again.error;
  EXPECT_TRUE(again.steps.empty());
  EXPECT_EQ(ReadFile(appDir + "news.mdb"), database);
  EXPECT_EQ(ReadFile(appDir + "news.ini"), "[sys]\nzoom=120\n");
  EXPECT_FALSE(fs::exists(appDir + "image/base.css"));
}

TEST_F(FolderInitTest, FolderThatKeepsOnlyItsBackupGetsNoFreshDatabase) {
  const std::string appDir = work_.File("app") + "/";
  fs::create_directories(appDir);
  std::ofstream(appDir + "news.bak") << "the last good copy";

  EXPECT_FALSE(IsUnusedProgramFolder(appDir));
  EXPECT_TRUE(PrepareProgramFolder(appDir, Assets()).done);
  EXPECT_FALSE(fs::exists(appDir + "news.mdb"));
  EXPECT_EQ(ReadFile(appDir + "news.bak"), "the last good copy");
}

TEST_F(FolderInitTest, MissingAssetsMakeNothing) {
  const std::string appDir = work_.File("xdg/lanshan-news") + "/";
  const FolderInitOutcome failed = PrepareProgramFolder(appDir, FindAssets(work_.File("nowhere"), ""));
  EXPECT_FALSE(failed.done);
  EXPECT_NE(failed.error.find(work_.File("nowhere")), std::string::npos) << failed.error;
  EXPECT_FALSE(fs::exists(appDir + "news.mdb"));
}

TEST_F(FolderInitTest, InitRefusesAnExistingDatabase) {
  const std::string appDir = work_.File("app") + "/";
  fs::create_directories(appDir);
  std::ofstream(appDir + "news.mdb") << "mine";
  const FolderInitOutcome refused = InitProgramFolder(appDir, work_.File("assets"));
  EXPECT_FALSE(refused.done);
  EXPECT_NE(refused.error.find("news.mdb"), std::string::npos) << refused.error;
  EXPECT_EQ(ReadFile(appDir + "news.mdb"), "mine");
  EXPECT_FALSE(fs::exists(appDir + "image"));
}

} // namespace
} // namespace lanshan::settings

/*
 * Tests `FindAssets(variable, executableFolder)`. A non-empty variable names the assets folder
 * directly and wins. Otherwise the folder is looked for at `share/lanshan-news/image` under the
 * parent of the executable folder. A found lookup reports its folder and whether it came from the
 * variable. A failed one gives an error naming where it looked and the `LANSHAN_ASSETS` variable.
 * The fixture makes only `prefix/bin`, and each test adds what it needs.
 */
#include "core/settings/program_assets.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace lanshan::settings {
namespace {

namespace fs = std::filesystem;

// An installed prefix: bin/ for the programs, share/lanshan-news/image for the assets.
class FindAssetsTest : public ::testing::Test {
protected:
  FindAssetsTest() { fs::create_directories(prefix_.File("bin")); }
  std::string Bin() const { return prefix_.File("bin"); }
  std::string Installed() const { return prefix_.File("share/lanshan-news/image"); }

  TempDir prefix_;
};

TEST_F(FindAssetsTest, InstalledLayoutBesideTheExecutable) {
  fs::create_directories(Installed());
  // An empty variable means the lookup relies only on the layout around `bin`.
  const AssetsLookup found = FindAssets("", Bin());
  ASSERT_TRUE(found.Found()) << found.error;
  EXPECT_FALSE(found.fromEnvironment);
  EXPECT_TRUE(fs::equivalent(found.dir, Installed()));
  // The reported folder is already lexically normal, so no "bin/.." part shows in it.
  EXPECT_EQ(found.dir, found.dir.lexically_normal());
}

TEST_F(FindAssetsTest, VariableWinsOverTheInstalledLayout) {
  fs::create_directories(Installed());
  const std::string named = prefix_.File("mine");
  fs::create_directories(named);
  const AssetsLookup found = FindAssets(named, Bin());
  ASSERT_TRUE(found.Found()) << found.error;
  EXPECT_TRUE(found.fromEnvironment);
  // The variable's folder is reported exactly as it was given.
  EXPECT_EQ(found.dir, fs::path(named));
}

TEST_F(FindAssetsTest, MissingFolderNamesWhereItLooked) {
  struct Case {
    std::string variable;
    std::string mentioned;
  };
  const std::string nowhere = prefix_.File("nowhere");
  // With no variable, the error names the installed path. With a variable pointing nowhere, it
  // names that path instead.
  for (const Case& c : {Case{"", Installed()}, Case{nowhere, nowhere}}) {
    const AssetsLookup missing = FindAssets(c.variable, Bin());
    EXPECT_FALSE(missing.Found()) << c.variable;
    EXPECT_NE(missing.error.find(c.mentioned), std::string::npos) << missing.error;
    EXPECT_NE(missing.error.find("LANSHAN_ASSETS"), std::string::npos) << missing.error;
  }
}

TEST_F(FindAssetsTest, AFileIsNoAssetsFolder) {
  const std::string file = prefix_.File("file");
  std::ofstream(file) << "x";
  // The variable must name a folder; a regular file does not count as found.
  EXPECT_FALSE(FindAssets(file, Bin()).Found());
}

TEST_F(FindAssetsTest, UnknownExecutableFolderIsAClearError) {
  // With neither a variable nor an executable folder, the lookup still fails with an error naming
  // the variable.
  const AssetsLookup missing = FindAssets("", "");
  EXPECT_FALSE(missing.Found());
  EXPECT_NE(missing.error.find("LANSHAN_ASSETS"), std::string::npos) << missing.error;
}

} // namespace
} // namespace lanshan::settings

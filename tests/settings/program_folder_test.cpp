/*
 * Tests choosing the program folder. `DecideProgramFolder` works only from a `ProgramFolderFacts`
 * value, and the table walks its order. A non-empty `LANSHAN_HOME` gives `Named`. Otherwise the
 * executable folder gives `Portable` if it holds a database, or if it is writable and not
 * installed. Otherwise the user data folder under an absolute `XDG_DATA_HOME`, or under an
 * absolute `HOME` plus `.local/share`, gives `UserData`, and an error results when neither is
 * usable. `ReadProgramFolderFacts` fills the facts from disk and the environment, with
 * `EnvironmentGuard` setting the variables for the test.
 */
#include "core/settings/program_folder.h"

#include "environment_guard.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace lanshan::settings {
namespace {

struct FolderCase {
  const char* name;
  ProgramFolderFacts facts;
  // An empty `appDir` means the case expects an error, and `kind` is then not checked.
  const char* appDir; // empty: no folder, an error instead
  ProgramFolderKind kind;
};

// The return aggregate-initializes `ProgramFolderFacts`, so the arguments must stay in its field
// order. `home` is the `LANSHAN_HOME` value and `userHome` is `HOME`.
ProgramFolderFacts Facts(const char* home, const char* exeDir, bool hasDatabase, bool writable,
                         bool installed, const char* xdg, const char* userHome) {
  return {home, exeDir, hasDatabase, writable, installed, xdg, userHome};
}

class DecideProgramFolderTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(DecideProgramFolderTest, FollowsTheThreeCasesInOrder) {
  const FolderCase& c = GetParam();
  const ProgramFolderChoice choice = DecideProgramFolder(c.facts);
  EXPECT_EQ(choice.appDir, c.appDir);
  // `*c.appDir` is false only for the empty string, that is, the error cases.
  if (*c.appDir) {
    EXPECT_EQ(choice.kind, c.kind);
    EXPECT_EQ(choice.error, "");
  } else {
    // An error must name `HOME` and the executable folder so the user sees what was tried.
    EXPECT_NE(choice.error.find("HOME"), std::string::npos) << choice.error;
    EXPECT_NE(choice.error.find(c.facts.executableFolder), std::string::npos) << choice.error;
  }
}

using K = ProgramFolderKind;
// Worked rules from the table. A trailing "/" is added only when missing. An empty `LANSHAN_HOME`
// counts as unset. A database beats the installed flag. A writable installed folder still gives
// `UserData`. `XDG_DATA_HOME` counts only when absolute and works without `HOME`. A relative
// `HOME` and `XDG_DATA_HOME` together give an error. An unknown executable folder falls to
// `UserData`.
INSTANTIATE_TEST_SUITE_P(
    Table, DecideProgramFolderTest,
    ::testing::Values(
        FolderCase{"home_variable_wins",
                   Facts("/data/news", "/opt/ls/bin", true, true, false, "/x", "/home/u"), "/data/news/",
                   K::Named},
        FolderCase{"home_variable_with_separator",
                   Facts("/data/news/", "/usr/bin", false, false, true, "", ""), "/data/news/", K::Named},
        FolderCase{"empty_home_variable_is_unset", Facts("", "/usr/bin", false, false, true, "", "/home/u"),
                   "/home/u/.local/share/lanshan-news/", K::UserData},
        FolderCase{"executable_folder_with_database", Facts("", "/opt/ls", true, false, false, "", "/home/u"),
                   "/opt/ls/", K::Portable},
        FolderCase{"installed_folder_with_database", Facts("", "/usr/bin", true, false, true, "", "/home/u"),
                   "/usr/bin/", K::Portable},
        FolderCase{"writable_executable_folder", Facts("", "/home/u/ls", false, true, false, "", "/home/u"),
                   "/home/u/ls/", K::Portable},
        FolderCase{"read_only_executable_folder", Facts("", "/opt/ls", false, false, false, "", "/home/u"),
                   "/home/u/.local/share/lanshan-news/", K::UserData},
        // Root, or an install into ~/.local, can write bin/; still no portable copy.
        FolderCase{"writable_installed_folder", Facts("", "/usr/bin", false, true, true, "", "/root"),
                   "/root/.local/share/lanshan-news/", K::UserData},
        FolderCase{"xdg_data_home_set", Facts("", "/usr/bin", false, false, true, "/srv/u/data", "/home/u"),
                   "/srv/u/data/lanshan-news/", K::UserData},
        FolderCase{"xdg_data_home_without_home", Facts("", "/usr/bin", false, false, true, "/srv/data/", ""),
                   "/srv/data/lanshan-news/", K::UserData},
        FolderCase{"relative_xdg_data_home_is_ignored",
                   Facts("", "/usr/bin", false, false, true, "data", "/home/u"),
                   "/home/u/.local/share/lanshan-news/", K::UserData},
        FolderCase{"home_unset", Facts("", "/usr/bin", false, false, true, "", ""), "", K::UserData},
        FolderCase{"relative_home_and_xdg", Facts("", "/usr/bin", false, false, true, "d", "h"), "",
                   K::UserData},
        FolderCase{"executable_folder_unknown", Facts("", "", false, false, false, "", "/home/u"),
                   "/home/u/.local/share/lanshan-news/", K::UserData}),
    [](const auto& test) { return std::string(test.param.name); });

// The installed flag follows `share/lanshan-news/image` under the parent of `bin`, and the
// database flag follows `bin/news.mdb`. Both are false at first and turn true once those exist.
TEST(ReadProgramFolderFacts, LooksAtTheExecutableFolderAndTheEnvironment) {
  TempDir prefix;
  const std::string bin = prefix.File("bin");
  std::filesystem::create_directories(bin);
  EnvironmentGuard environment;
  // Passing `nullptr` unsets the variable, which reads back as an empty `lanshanHome`.
  environment.Set("LANSHAN_HOME", nullptr);
  environment.Set("XDG_DATA_HOME", "/srv/data");
  environment.Set("HOME", "/home/someone");

  ProgramFolderFacts facts = ReadProgramFolderFacts(bin);
  EXPECT_EQ(facts.executableFolder, bin);
  EXPECT_FALSE(facts.executableFolderHasDatabase);
  EXPECT_FALSE(facts.executableFolderInstalled);
  EXPECT_TRUE(facts.executableFolderWritable);
  EXPECT_EQ(facts.lanshanHome, "");
  EXPECT_EQ(facts.xdgDataHome, "/srv/data");
  EXPECT_EQ(facts.home, "/home/someone");

  std::ofstream(bin + "/news.mdb") << "db";
  std::filesystem::create_directories(prefix.File("share/lanshan-news/image"));
  facts = ReadProgramFolderFacts(bin);
  EXPECT_TRUE(facts.executableFolderHasDatabase);
  EXPECT_TRUE(facts.executableFolderInstalled);
}

TEST(ReadProgramFolderFacts, MakesARelativeHomeVariableAbsolute) {
  EnvironmentGuard environment;
  // A relative value is resolved against the current folder and normalized, so "run/../data"
  // becomes `<cwd>/data`.
  environment.Set("LANSHAN_HOME", "run/../data");
  const ProgramFolderFacts facts = ReadProgramFolderFacts("/usr/bin");
  EXPECT_EQ(facts.lanshanHome, (std::filesystem::current_path() / "data").string());
}

// The returned folder must contain the running test binary, named `settings_tests`.
TEST(ExecutableFolder, IsTheFolderOfTheRunningTest) {
  const std::string folder = ExecutableFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folder) / "settings_tests"));
}

} // namespace
} // namespace lanshan::settings

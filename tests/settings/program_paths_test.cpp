/*
 * Tests the helpers behind a chosen external program path: trimming typed text, checking
 * executability, deciding which files a chooser offers, and turning a chosen file into a program
 * path. Each parameterized case builds a fresh `ProgramFiles` folder and writes "@name" for a file
 * in it. `.desktop` and `.lnk` shortcuts are recognized by their last suffix in any case. They
 * resolve to their program, or to empty text when no program can be read; other files come back
 * unchanged.
 */
#include "core/settings/program_paths.h"

#include "program_files.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace lanshan::settings {
namespace {

TEST(TrimmedText, DropsBlanksAndControlCharactersAtBothEnds) {
  // Only blanks and control characters at the ends go; inner spaces stay, and a full-width space
  // counts as text.
  EXPECT_EQ(TrimmedText("  \t/usr/bin/x \r\n"), "/usr/bin/x");
  EXPECT_EQ(TrimmedText("/opt/a b/x"), "/opt/a b/x");
  EXPECT_EQ(TrimmedText(" \t "), "");
  EXPECT_EQ(TrimmedText("　交易"), "　交易"); // a wide space is text
}

struct ExecutableCase {
  const char* name;
  const char* path;
  bool executable;
};

class IsExecutableProgramTest : public ::testing::TestWithParam<ExecutableCase> {};

// Executable means a regular file with the execute right. The ".exe" in a name neither grants nor
// denies it.
TEST_P(IsExecutableProgramTest, NeedsARegularFileWithTheExecuteRight) {
  ProgramFiles folder;
  EXPECT_EQ(IsExecutableProgram(folder.Expand(GetParam().path)), GetParam().executable);
}

INSTANTIATE_TEST_SUITE_P(Table, IsExecutableProgramTest,
                         ::testing::Values(ExecutableCase{"script", "@trade", true},
                                           // Only the file counts, not the letters of its name.
                                           ExecutableCase{"capital_exe_suffix", "@TRADE.EXE", true},
                                           ExecutableCase{"exe_suffix_not_executable", "@notes.exe", false},
                                           ExecutableCase{"folder", "@folder", false},
                                           ExecutableCase{"missing", "@none", false},
                                           ExecutableCase{"empty", "", false},
                                           ExecutableCase{"system_shell", "/bin/sh", true}),
                         [](const auto& test) { return std::string(test.param.name); });

struct ChoiceCase {
  const char* name;
  const char* path;
  bool offered;
};

class IsProgramChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

// Shortcuts are offered by suffix alone: `broken.LNK` is offered although it cannot be read, while
// the non-executable `notes.exe` is not.
TEST_P(IsProgramChoiceTest, ProgramsAndShortcutsAreOffered) {
  ProgramFiles files;
  EXPECT_EQ(IsProgramChoice(files.Expand(GetParam().path)), GetParam().offered);
}

INSTANTIATE_TEST_SUITE_P(Table, IsProgramChoiceTest,
                         ::testing::Values(ChoiceCase{"program", "@trade", true},
                                           ChoiceCase{"desktop_file", "@trade.desktop", true},
                                           ChoiceCase{"lnk_file", "@broken.LNK", true},
                                           ChoiceCase{"plain_file", "@notes.exe", false},
                                           ChoiceCase{"folder", "@folder", false}),
                         [](const auto& test) { return std::string(test.param.name); });

struct ChosenCase {
  const char* name;
  const char* chosen;
  const char* expected;
};

class ChosenProgramPathTest : public ::testing::TestWithParam<ChosenCase> {};

TEST_P(ChosenProgramPathTest, ShortcutsGiveTheirProgram) {
  ProgramFiles folder;
  EXPECT_EQ(ChosenProgramPath(folder.Expand(GetParam().chosen)), folder.Expand(GetParam().expected));
}

// For `.desktop` files, the quoted `Exec` path loses its quotes and the "%U" field, and an
// unquoted path loses its arguments. A file without `Exec`, an unreadable or missing link, all
// give "". ".desktop" inside a name does not make a shortcut.
INSTANTIATE_TEST_SUITE_P(Table, ChosenProgramPathTest,
                         ::testing::Values(ChosenCase{"program_taken_unchanged", "@trade", "@trade"},
                                           ChosenCase{"exe_taken_unchanged", "@TRADE.EXE", "@TRADE.EXE"},
                                           ChosenCase{"desktop_file", "@trade.desktop", "@trade"},
                                           ChosenCase{"desktop_suffix_any_case", "@Trade.DESKTOP",
                                                      "@browser"},
                                           ChosenCase{"desktop_without_program", "@broken.desktop", ""},
                                           ChosenCase{"lnk_suffix_any_case_unreadable", "@broken.LNK", ""},
                                           ChosenCase{"missing_lnk", "@gone.lnk", ""},
                                           ChosenCase{"desktop_in_the_middle_is_not_a_shortcut",
                                                      "@trade.desktop.sh", "@trade.desktop.sh"}),
                         [](const auto& test) { return std::string(test.param.name); });

// A Windows shell link with a local base path, laid out as the link reader expects.
std::string MakeLnk(const std::string& target) {
  // A 78-byte zeroed header with bytes 0 and 76 set. The two `0x11` bytes appended next fill the
  // list whose length byte 76 gives.
  std::string b(78, '\0');
  b[0] = 0x4C;
  b[76] = 2; // item-ID list of two bytes
  b += std::string(2, '\x11');
  std::string info(28, '\0');
  // A single byte holding 28 plus the target length plus 2. For "/opt/trade/run", 14 characters,
  // it is 44. It fits in one byte only while the target has at most 225 characters.
  info[0] = static_cast<char>(28 + target.size() + 2);
  info[16] = 28; // local base path offset
  // The target is followed by its terminating NUL and five more zero bytes.
  b += info + target + std::string(1, '\0') + std::string(5, '\0');
  return b;
}

TEST(ChosenProgramPath, ShellLinkGivesItsTarget) {
  TempDir dir;
  // A non-ASCII file name with a mixed-case ".Lnk" suffix still resolves.
  const std::string lnk = dir.File("交易.Lnk");
  std::ofstream(lnk, std::ios::binary) << MakeLnk("/opt/trade/run");
  EXPECT_EQ(ChosenProgramPath(lnk), "/opt/trade/run");
}

} // namespace
} // namespace lanshan::settings

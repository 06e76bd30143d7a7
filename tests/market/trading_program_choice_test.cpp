// Choosing the trading program: shortcuts give their program; launchers,
// interpreters and scripts are refused, by name or by the file they lead to.
#include "core/market/launchers.h"
#include "core/market/trading_program_choice.h"
#include "idle_program.h"
#include "market_test_support.h"
#include "support/table_cases.h"

#include <cstdlib>
#include <filesystem>

namespace lanshan::market::testing {
namespace {

namespace fs = std::filesystem;

// One IsLauncherName case: the test name, the file name and whether it counts as a launcher.
struct NameCase {
  const char* name;
  const char* fileName;
  bool launcher;
};

// Whole names count, and interpreters may carry version suffixes such as python3.11 or perl5.36.0.
// Names that only begin like a launcher (shtrader, envoy), bare digits and the empty name do not
// count.
const NameCase kNameCases[] = {
    {"Env", "env", true},
    {"Shell", "sh", true},
    {"Bash", "bash", true},
    {"Busybox", "busybox", true},
    {"Flatpak", "flatpak", true},
    {"PythonWithVersion", "python3.11", true},
    {"PerlWithVersion", "perl5.36.0", true},
    {"Wine64", "wine64", true},
    {"WinePreloader", "wine64-preloader", true},
    {"DynamicLoader", "ld-linux-x86-64.so.2", true},
    {"UserEmulator", "qemu-x86_64", true},
    {"Java", "java", true},
    {"TradingProgram", "TdxW", false},
    {"WindowsProgram", "TdxW.exe", false},
    {"ShellLikeBeginning", "shtrader", false},
    {"EnvLikeBeginning", "envoy", false},
    {"NumbersOnly", "2024", false},
    {"Nothing", "", false},
};

class LauncherNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(LauncherNameTest, KnowsLaunchersAndInterpreters) {
  EXPECT_EQ(IsLauncherName(GetParam().fileName), GetParam().launcher);
}

INSTANTIATE_TEST_SUITE_P(Names, LauncherNameTest, ::testing::ValuesIn(kNameCases), test_support::CaseName);

struct ChoiceCase {
  const char* name;
  const char* exec;    // the Exec line of a desktop file; "@x" is file x of the folder
  const char* program; // the setting it gives, empty when refused
  const char* refused; // the file named in the refusal, empty when taken
};

// Only a direct program is taken. A bare launcher name is refused by the file it resolves to on
// PATH, an absolute launcher by its path as written, and a script or a link to an interpreter by
// its own path. An Exec line holding only a field code gives neither a path nor a refusal.
const ChoiceCase kChoiceCases[] = {
    {"Program", "\"@trade\" %U", "@trade", ""},
    {"Env", "env WINEPREFIX=/home/u/.wine wine C:\\\\\\\\tdx\\\\\\\\TdxW.exe", "", "@bin/env"},
    {"ShellCommand", "sh -c \"exec @trade\"", "", "@bin/sh"},
    {"Bash", "bash @run.sh", "", "@bin/bash"},
    {"Flatpak", "flatpak run com.example.Trade", "", "@bin/flatpak"},
    {"Interpreter", "python3 /opt/trade/main.py", "", "@bin/python3"},
    {"Wine", "wine C:\\\\\\\\tdx\\\\\\\\TdxW.exe", "", "@bin/wine"},
    {"Script", "@run.sh --fast", "", "@run.sh"},
    {"LinkToAnInterpreter", "@py", "", "@py"},
    {"AbsoluteEnv", "/usr/bin/env trade", "", "/usr/bin/env"},
    {"FieldCodeOnly", "%U", "", ""},
};

class ChoiceTest : public ::testing::TestWithParam<ChoiceCase> {
protected:
  // Launchers of the same names as the system's, on a PATH of our own.
  void SetUp() override {
    fs::create_directory(folder_.File("bin"));
    for (const char* name : {"env", "sh", "bash", "flatpak", "python3", "python3.11", "wine"})
      WriteIdleProgram(folder_.File("bin/") + name);
    WriteIdleProgram(folder_.File("trade"));
    WriteText(folder_.File("run.sh"), "#!/bin/sh\nexec /opt/tdx/TdxW\n", 0755);
    fs::create_symlink(folder_.File("bin/python3.11"), folder_.File("py"));
    if (const char* path = std::getenv("PATH")) savedPath_ = path;
    ::setenv("PATH", folder_.File("bin").c_str(), 1);
  }
  void TearDown() override { ::setenv("PATH", savedPath_.c_str(), 1); }

  // Each '@' becomes the folder path, so "@bin/env" turns into <folder>/bin/env.
  std::string Expand(std::string text) const {
    for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at))
      text.replace(at, 1, folder_.path());
    return text;
  }

  TempFolder folder_;
  std::string savedPath_;
};

TEST_P(ChoiceTest, ShortcutsToLaunchersAreRefused) {
  // Writes a minimal desktop entry holding the expanded Exec line, then expects either the chosen
  // path or the refusal message built for the expanded refused file.
  const std::string desktop = folder_.File("trade.desktop");
  WriteText(desktop, "[Desktop Entry]\nName=T\nExec=" + Expand(GetParam().exec) + "\n", 0644);
  const TradingProgramChoice choice = ChooseTradingProgram(desktop);
  EXPECT_EQ(choice.path, Expand(GetParam().program));
  const std::string refused = Expand(GetParam().refused);
  EXPECT_EQ(choice.refusal, refused.empty() ? "" : LauncherRefusedMessage(refused));
}

INSTANTIATE_TEST_SUITE_P(ExecLines, ChoiceTest, ::testing::ValuesIn(kChoiceCases), test_support::CaseName);

TEST(TradingProgramChoice, AChosenLauncherIsRefusedAndAProgramTaken) {
  // A launcher chosen directly is refused, while a plain idle program is taken with its path
  // unchanged and an empty refusal.
  EXPECT_EQ(ChooseTradingProgram("/bin/sh").refusal, LauncherRefusedMessage("/bin/sh"));
  TempFolder folder;
  WriteIdleProgram(folder.File("TdxW"));
  const TradingProgramChoice choice = ChooseTradingProgram(folder.File("TdxW"));
  EXPECT_EQ(choice.path, folder.File("TdxW"));
  EXPECT_EQ(choice.refusal, "");
}

TEST(LauncherRefusedMessage, SaysWhatToChoose) {
  EXPECT_EQ(LauncherRefusedMessage("/usr/bin/env"),
            "交易软件:/usr/bin/env是启动器、解释器或脚本，不是交易程序本身，请直接选择交易程序文件!");
}

} // namespace
} // namespace lanshan::market::testing

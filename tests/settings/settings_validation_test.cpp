/*
 * Drives ValidateProgramFields with a trading program path, a browser path and a page-opening
 * choice, then checks the result's flag, message and focus field. ProgramFiles supplies a folder,
 * the @ names in the cases are resolved through its Expand, and each case's name states what kind
 * of path it is meant to be. The table fixes the order of checks: the trading program first, then
 * whether the browser exists and can run, then whether the chosen style needs a browser. Paths are
 * trimmed before checking, so blank fields count as empty.
 */
#include "core/settings/settings_validation.h"

#include "program_files.h"

#include <gtest/gtest.h>

#include <string>

namespace lanshan::settings {
namespace {

// ok, message and field are all compared, so a passing case must expect an empty message and
// FocusField::None.
struct ValidationCase {
  const char* name;
  const char* tradingProgram;
  const char* browser;
  const char* pageOpenStyle;
  bool ok;
  const char* message;
  FocusField field;
};

class ValidateProgramFieldsTest : public ::testing::TestWithParam<ValidationCase> {};

TEST_P(ValidateProgramFieldsTest, ChecksInOrderAndStopsAtTheFirstFailure) {
  ProgramFiles folder;
  const auto& c = GetParam();
  // Designated initializers must follow the declaration order of the input struct's members.
  const ValidationResult result = ValidateProgramFields({.tradingProgram = folder.Expand(c.tradingProgram),
                                                         .browser = folder.Expand(c.browser),
                                                         .pageOpenStyle = c.pageOpenStyle});
  EXPECT_EQ(result.ok, c.ok);
  EXPECT_EQ(result.message, c.message);
  EXPECT_EQ(result.field, c.field);
}

constexpr auto kNone = FocusField::None;
constexpr auto kBrowser = FocusField::Browser;

// Only a missing browser, or an empty browser with the 指定浏览器 choice, moves focus to the browser. A
// failing trading program and a browser that exists but cannot run both leave focus at None. The
// browser is checked even under another choice, as browser_missing shows, and an empty choice
// needs no browser.
INSTANTIATE_TEST_SUITE_P(
    Table, ValidateProgramFieldsTest,
    ::testing::Values(
        ValidationCase{"all_empty", "", "", "系统内部", true, "", kNone},
        ValidationCase{"blank_fields_count_as_empty", " \t", "  ", "默认浏览器", true, "", kNone},
        ValidationCase{"both_programs", "@trade", "@browser", "指定浏览器", true, "", kNone},
        // The Linux rule looks at the file, so a capital ".EXE" name passes when it can run.
        ValidationCase{"capital_exe_trading_program", "@TRADE.EXE", "", "系统内部", true, "", kNone},
        ValidationCase{"trading_program_not_executable", "@notes.exe", "", "系统内部", false,
                       "交易软件名无效，必须是可执行文件!", kNone},
        ValidationCase{"trading_program_missing", "@none", "", "系统内部", false,
                       "交易软件名无效，必须是可执行文件!", kNone},
        ValidationCase{"trading_program_is_a_folder", "@folder", "", "系统内部", false,
                       "交易软件名无效，必须是可执行文件!", kNone},
        ValidationCase{"trading_program_checked_first", "@notes.exe", "@none", "指定浏览器", false,
                       "交易软件名无效，必须是可执行文件!", kNone},
        ValidationCase{"browser_missing", "@trade", "@none", "系统内部", false,
                       "指定浏览器程序不存在，请重设！", kBrowser},
        ValidationCase{"browser_not_executable", "", "@notes.exe", "指定浏览器", false,
                       "指定浏览器程序无效，必须是可执行文件!", kNone},
        ValidationCase{"browser_folder_exists_but_is_invalid", "", "@folder", "系统内部", false,
                       "指定浏览器程序无效，必须是可执行文件!", kNone},
        ValidationCase{"browser_checked_before_the_choice", "", "@none", "指定浏览器", false,
                       "指定浏览器程序不存在，请重设！", kBrowser},
        ValidationCase{"chosen_browser_needs_a_program", "@trade", "", "指定浏览器", false,
                       "请选择指定的浏览器！", kBrowser},
        ValidationCase{"blank_browser_is_no_program", "", "   ", "指定浏览器", false, "请选择指定的浏览器！",
                       kBrowser},
        ValidationCase{"unselected_page_opening", "", "", "", true, "", kNone}),
    [](const auto& test) { return std::string(test.param.name); });

// Leading and trailing spaces and tabs are dropped from both paths in the result itself, not only
// for the checks.
TEST(ValidateProgramFields, GivesTheTrimmedPathsBack) {
  ProgramFiles folder;
  const auto result = ValidateProgramFields({.tradingProgram = "  " + folder.Path("trade") + " ",
                                             .browser = "\t" + folder.Path("browser"),
                                             .pageOpenStyle = ""});
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.tradingProgram, folder.Path("trade"));
  EXPECT_EQ(result.browser, folder.Path("browser"));
}

} // namespace
} // namespace lanshan::settings

/*
 * Table-driven checks of LetterEscape: a letter yields its character only when it is in the known
 * set passed in and is also a letter the function maps, so an unmapped letter, the quote and NUL
 * all give nullopt.
 */
#include "core/text/letter_escape.h"

#include "support/table_cases.h"

#include <gtest/gtest.h>

#include <optional>

namespace lanshan::text {
namespace {

// One row: name becomes the test's label through CaseName, known is the set of escape letters
// allowed for that call, and meant is the expected result, with nullopt meaning no escape.
struct EscapeCase {
  const char* name;
  char letter;
  std::string_view known;
  std::optional<char> meant;
};

class LetterEscapeTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(LetterEscapeTest, GivesTheCharacterOfAKnownEscapeOnly) {
  EXPECT_EQ(LetterEscape(GetParam().letter, GetParam().known), GetParam().meant);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LetterEscapeTest,
    ::testing::Values(EscapeCase{"space", 's', "s", ' '}, EscapeCase{"newline", 'n', "ntr", '\n'},
                      EscapeCase{"tab", 't', "ntr", '\t'}, EscapeCase{"carriage_return", 'r', "ntr", '\r'},
                      EscapeCase{"backspace", 'b', "bf", '\b'}, EscapeCase{"form_feed", 'f', "bf", '\f'},
                      EscapeCase{"backslash", '\\', "\\", '\\'},
                      EscapeCase{"known_letter_not_named", 's', "ntrbf", std::nullopt},
                      EscapeCase{"named_letter_not_in_table", 'q', "q", std::nullopt},
                      EscapeCase{"quote_is_no_letter_escape", '"', "\"", std::nullopt},
                      EscapeCase{"nul", '\0', "ntr", std::nullopt}),
    test_support::CaseName);

} // namespace
} // namespace lanshan::text

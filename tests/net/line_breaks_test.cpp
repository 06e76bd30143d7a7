/*
 * Table test of NormaliseLineBreaks: every LF, CR or CRLF becomes CRLF, and a text whose last line
 * has no break gets one. An empty input stays empty.
 */
#include "core/net/line_breaks.h"

#include <gtest/gtest.h>

#include <string>

#include "case_name.h"

namespace lanshan::net {
namespace {

struct BreakCase {
  const char* name;
  std::string in;
  std::string out;
};

class NormaliseLineBreaksTest : public ::testing::TestWithParam<BreakCase> {};

TEST_P(NormaliseLineBreaksTest, GivesCrLf) {
  EXPECT_EQ(NormaliseLineBreaks(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Table, NormaliseLineBreaksTest,
                         ::testing::Values(BreakCase{"empty", "", ""},
                                           BreakCase{"one_line", "abc", "abc\r\n"},
                                           BreakCase{"lf", "a\nb", "a\r\nb\r\n"},
                                           BreakCase{"cr", "a\rb\r", "a\r\nb\r\n"},
                                           BreakCase{"crlf", "a\r\nb\r\n", "a\r\nb\r\n"},
                                           BreakCase{"lf_cr_is_two_breaks", "a\n\rb", "a\r\n\r\nb\r\n"},
                                           BreakCase{"blank_lines", "\n\n", "\r\n\r\n"},
                                           BreakCase{"mixed", "a\r\n\nb\rc", "a\r\n\r\nb\r\nc\r\n"}),
                         testing::CaseName());

} // namespace
} // namespace lanshan::net

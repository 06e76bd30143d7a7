/*
 * Table test of EncodeQueryValue: letters, digits and *._-$!'()@ pass unchanged, a space becomes
 * +, and each other byte becomes % plus two lowercase hex digits. Bytes are escaped as they are,
 * with no charset conversion.
 */
#include "core/net/query_encoding.h"

#include <gtest/gtest.h>

#include <string>

#include "case_name.h"

namespace lanshan::net {
namespace {

struct QueryCase {
  const char* name;
  std::string in;
  std::string out;
};

class EncodeQueryValueTest : public ::testing::TestWithParam<QueryCase> {};

TEST_P(EncodeQueryValueTest, EncodesBytes) {
  EXPECT_EQ(EncodeQueryValue(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EncodeQueryValueTest,
    ::testing::Values(QueryCase{"empty", "", ""},
                      QueryCase{"letters_digits", "AZaz09Stock600519", "AZaz09Stock600519"},
                      QueryCase{"kept_punctuation", "*._-$!'()@", "*._-$!'()@"},
                      QueryCase{"space_and_comma", "a b,c", "a+b%2cc"},
                      QueryCase{"reserved", "&=?/#%+:;\"~", "%26%3d%3f%2f%23%25%2b%3a%3b%22%7e"},
                      QueryCase{"gbk_bytes", "\xD0\xC2", "%d0%c2"},
                      QueryCase{"utf8_bytes", "\xE6\x96\xB0\xE9\x97\xBB", "%e6%96%b0%e9%97%bb"},
                      QueryCase{"control_and_high", std::string("\0\t\x7F\xFF", 4), "%00%09%7f%ff"}),
    testing::CaseName());

} // namespace
} // namespace lanshan::net

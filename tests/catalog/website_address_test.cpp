#include "core/catalog/website_address.h"

#include "case_printer.h"
#include "support/table_cases.h"

#include <gtest/gtest.h>

namespace lanshan::catalog {
namespace {

using testing::PrintTo;

constexpr char kNoName[] = "请输入网站名";
constexpr char kNoAddress[] = "请输入网站地址";
constexpr char kMalformed[] = "网址输入错误!";
// The same text the subscribed-page functions return for addresses with other schemes.
constexpr char kBadCharacters[] = "网址输入有错，请仔细检查!";

struct AddressCase {
  const char* name;
  const char* typedName;
  const char* typedAddress;
  const char* message; // empty when accepted
  const char* stored;  // the accepted address
};

class WebsiteInputChecks : public ::testing::TestWithParam<AddressCase> {};

TEST_P(WebsiteInputChecks, RefuseWithTheFirstFailingCheckOrNormalise) {
  const auto& c = GetParam();
  const WebsiteInput input = CheckWebsiteInput(c.typedName, c.typedAddress);
  EXPECT_EQ(input.message, c.message);
  EXPECT_EQ(input.ok, std::string(c.message).empty());
  if (input.ok) {
    // The stored address is compared only for accepted rows.
    EXPECT_EQ(input.address, c.stored);
  }
}

// A scheme alone counts as an empty address; five characters with a dot are refused and six
// accepted; repeated slashes, colons or schemes, a space, a comma, a bracket or a Chinese
// character are refused for their characters.
INSTANTIATE_TEST_SUITE_P(
    Cases, WebsiteInputChecks,
    ::testing::Values(
        AddressCase{"EmptyName", " ", "www.sina.com", kNoName, ""},
        AddressCase{"NameOfApostrophes", "''", "www.sina.com", kNoName, ""},
        AddressCase{"NameCheckedFirst", "", "bad", kNoName, ""},
        AddressCase{"EmptyAddress", "新浪", "  ", kNoAddress, ""},
        AddressCase{"SchemeOnly", "新浪", "HTTP://", kNoAddress, ""},
        AddressCase{"SecureSchemeOnly", "新浪", "https://", kNoAddress, ""},
        AddressCase{"NoDot", "本机", "localhost", kMalformed, ""},
        AddressCase{"DotFirst", "新浪", ".sina.com", kMalformed, ""},
        AddressCase{"FiveCharacters", "A", "a.com", kMalformed, ""},
        AddressCase{"SixCharacters", "A", "ab.com", "", "http://ab.com"},
        AddressCase{"Capitals", "新浪", "WWW.SINA.COM.CN", "", "http://www.sina.com.cn"},
        AddressCase{"SchemeInCapitals", "新浪", "HTTP://Sina.com/News", "", "http://sina.com/news"},
        AddressCase{"SecureSchemeKept", "新浪", "https://x.com/a?b=1&c=%20", "", "https://x.com/a?b=1&c=%20"},
        AddressCase{"ApostrophesRemoved", "新浪", " sina'.com ", "", "http://sina.com"},
        AddressCase{"Space", "新浪", "www.sina .com", kBadCharacters, ""},
        AddressCase{"ChineseCharacter", "新浪", "www.新浪.com", kBadCharacters, ""},
        AddressCase{"Comma", "新浪", "www.sina.com,cn", kBadCharacters, ""},
        AddressCase{"AngleBracket", "新浪", "sina.com/<script>", kBadCharacters, ""},
        AddressCase{"SchemeTwice", "新浪", "http://http://sina.com", kBadCharacters, ""},
        AddressCase{"DoubleSlashInPath", "新浪", "sina.com//news", kBadCharacters, ""},
        AddressCase{"ThreeSlashesCountTwice", "新浪", "http:///sina.com", kBadCharacters, ""},
        AddressCase{"ColonSlashTwice", "新浪", "sina.com:/x", kBadCharacters, ""},
        AddressCase{"DoubleColon", "新浪", "sina.com::80", kBadCharacters, ""}),
    test_support::CaseName);

TEST(WebsiteInput, NameIsTrimmedWithoutApostrophes) {
  // The apostrophe goes and the outer spaces are trimmed, but the inner space stays, unlike in
  // category names.
  EXPECT_EQ(CheckWebsiteInput("  新'浪 财经 ", "sina.com").name, "新浪 财经");
}

} // namespace
} // namespace lanshan::catalog

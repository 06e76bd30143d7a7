/*
 * Checks the quote-page lookups on the stockview table of an upgraded program database.
 * ListQuoteSites lists rows in id order, and LookUpQuoteSite finds a row by name.
 * PreferredQuotePage turns the chosen name into the stored address, or into kDefaultQuotePage when
 * no row matches. TabAddress and IsQuotePageAddress decide whether that address is loaded or
 * replaced by about:blank. QuoteFixture's ReplaceSites swaps the delivered rows for the ones a
 * test needs.
 */
#include "core/market/quote_pages.h"

#include "quote_fixture.h"
#include "support/table_cases.h"

#include <algorithm>

namespace lanshan::market {
namespace {

using testing::QuoteFixture;

// The built-in fallback must be among the delivered rows and must itself pass the web-page check.
TEST_F(QuoteFixture, TheBuiltInPageIsOneOfTheDeliveredSites) {
  const auto sites = ListQuoteSites(db_.get());
  ASSERT_FALSE(sites.empty());
  EXPECT_TRUE(std::any_of(sites.begin(), sites.end(),
                          [](const settings::QuoteSite& site) { return site.address == kDefaultQuotePage; }));
  EXPECT_TRUE(IsQuotePageAddress(kDefaultQuotePage));
}

struct PreferredCase {
  const char* name;
  const char* stockweb;
  const char* page;   // PreferredQuotePage
  const char* loaded; // what the tab loads
};

class PreferredPage : public QuoteFixture, public ::testing::WithParamInterface<PreferredCase> {};

// The rows get ids 1 to 5 in the order listed.
TEST_P(PreferredPage, ComesFromTheChosenRowOrTheBuiltInPage) {
  ReplaceSites({{"行情甲", "http://127.0.0.1:9/a"},
                {"空白", ""},
                {"脚本", "javascript:alert(1)"},
                {"本地", "file:///etc/passwd"},
                {"O'Brien", "https://127.0.0.1:9/quote"}});
  const PreferredCase& c = GetParam();
  // The preferred page is returned just as stored, even a script or file address. Only TabAddress
  // turns such an address into about:blank, so both values are checked.
  const std::string page = PreferredQuotePage(db_.get(), c.stockweb);
  EXPECT_EQ(page, c.page);
  EXPECT_EQ(TabAddress(page), c.loaded);
}

// A string that lives for the whole run, so the c_str pointers in the case table stay valid.
const std::string kDefault(kDefaultQuotePage);

INSTANTIATE_TEST_SUITE_P(
    Sites, PreferredPage,
    ::testing::Values(PreferredCase{"found", "行情甲", "http://127.0.0.1:9/a", "http://127.0.0.1:9/a"},
                      PreferredCase{"found_ignoring_ascii_case", "o'brien", "https://127.0.0.1:9/quote",
                                    "https://127.0.0.1:9/quote"},
                      PreferredCase{"missing", "没有这个", kDefault.c_str(), kDefault.c_str()},
                      PreferredCase{"none_chosen", "", kDefault.c_str(), kDefault.c_str()},
                      PreferredCase{"empty_address", "空白", "", "about:blank"},
                      PreferredCase{"script_address", "脚本", "javascript:alert(1)", "about:blank"},
                      PreferredCase{"local_file", "本地", "file:///etc/passwd", "about:blank"}),
    test_support::CaseName);

// A missing table or a null database reads as no site. Lookups then fall back to the built-in page
// or give empty results, without throwing.
TEST_F(QuoteFixture, DatabaseErrorsReadAsNoSite) {
  db_->Execute("drop table stockview");
  EXPECT_EQ(PreferredQuotePage(db_.get(), "新浪财经"), kDefaultQuotePage);
  EXPECT_TRUE(ListQuoteSites(db_.get()).empty());
  EXPECT_FALSE(LookUpQuoteSite(db_.get(), "新浪财经"));
  EXPECT_EQ(PreferredQuotePage(nullptr, "新浪财经"), kDefaultQuotePage);
  EXPECT_TRUE(ListQuoteSites(nullptr).empty());
}

TEST_F(QuoteFixture, SitesComeInDisplayOrderAndANameFindsItsRow) {
  db_->Execute("delete from stockview");
  // Rows are inserted with id 2 before id 1, yet the list comes back ordered by id.
  db_->Execute(
      "insert into stockview(id, hqweb, hqsite) values(2, '乙', 'http://b/'), (1, '甲', 'http://a/')");
  const auto sites = ListQuoteSites(db_.get());
  ASSERT_EQ(sites.size(), 2u);
  EXPECT_EQ(sites[0].name, "甲");
  EXPECT_EQ(sites[1].address, "http://b/");
  const auto found = LookUpQuoteSite(db_.get(), "乙");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->address, "http://b/");
  EXPECT_FALSE(LookUpQuoteSite(db_.get(), "丙"));
}

struct AddressCase {
  const char* name;
  const char* address;
  bool web;
};

class QuoteAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(QuoteAddress, OnlyWebPagesAreLoaded) {
  EXPECT_EQ(IsQuotePageAddress(GetParam().address), GetParam().web);
}

// Only http or https with a host passes, and the scheme's case does not matter. A leading space, a
// line break, a missing host or any other scheme fails.
INSTANTIATE_TEST_SUITE_P(
    Addresses, QuoteAddress,
    ::testing::Values(
        AddressCase{"http", "http://quote.example.com/", true},
        AddressCase{"https_upper", "HTTPS://Quote.example.com/x?y=1", true}, AddressCase{"empty", "", false},
        AddressCase{"javascript", "javascript:alert(1)", false},
        AddressCase{"javascript_upper", "JavaScript:void(0)", false},
        AddressCase{"file", "file:///etc/passwd", false},
        AddressCase{"local_path", "/home/user/page.htm", false}, AddressCase{"no_host", "http://", false},
        AddressCase{"no_host_path", "http:///etc/passwd", false},
        AddressCase{"leading_space", " http://a/", false}, AddressCase{"line_break", "http://a/\nb", false},
        AddressCase{"data", "data:text/html,<b>x</b>", false}, AddressCase{"pseudo", "keyword:茅台", false}),
    test_support::CaseName);

} // namespace
} // namespace lanshan::market

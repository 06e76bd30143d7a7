/*
 * Tests LoadFailureOf, which maps an engine net error code plus a name-not-resolved flag to a
 * LoadFailure. Also tests FailedPageHtml, which renders the reason text, escapes the address and
 * adds a retry link only for web addresses.
 */
#include "core/pages/failed_page.h"

#include <gtest/gtest.h>

namespace lanshan::pages {
namespace {

TEST(FailedPageTest, NamesTheReasonOfTheEnginesError) {
  const struct {
    int netError;
    bool nameNotResolved;
    LoadFailure reason;
  } cases[] = {
      {-102, false, LoadFailure::NoConnection}, // connection refused
      {-106, false, LoadFailure::NoConnection}, // internet disconnected
      {-105, false, LoadFailure::NotFound},     {-2, true, LoadFailure::NotFound},
      {-7, false, LoadFailure::TimedOut},       {-118, false, LoadFailure::TimedOut},
  };
  for (const auto& c : cases) {
    // Tags any failure with the error code being checked.
    SCOPED_TRACE(c.netError);
    // -2 is paired with the flag set and yields NotFound; every other code here is checked with
    // the flag clear.
    EXPECT_EQ(LoadFailureOf(c.netError, c.nameNotResolved), c.reason);
  }
}

TEST(FailedPageTest, ShowsTheAddressTheReasonAndARetryLink) {
  const struct {
    const char* address;
    LoadFailure reason;
    const char* reasonText;
    bool retry;
  } cases[] = {
      {"http://quotes.example/a?b=1&c=<2>", LoadFailure::NoConnection, "无法连接", true},
      {"https://nowhere.example/", LoadFailure::NotFound, "找不到该网站", true},
      {"http://slow.example/", LoadFailure::TimedOut, "连接超时", true},
      {"javascript:alert(1)", LoadFailure::NoConnection, "无法连接", false},
  };
  // The javascript: address gets the reason text but no retry link; all four must escape "<2>".
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    const std::string html = FailedPageHtml(c.address, c.reason);
    EXPECT_NE(html.find(c.reasonText), std::string::npos);
    EXPECT_EQ(html.find("<2>"), std::string::npos); // escaped
    EXPECT_EQ(html.find("id=\"retry\"") != std::string::npos, c.retry);
  }
  // In the retry href, & becomes &amp;.
  EXPECT_NE(FailedPageHtml("http://a.example/x?b=1&c=2", LoadFailure::NotFound)
                .find("href=\"http://a.example/x?b=1&amp;c=2\""),
            std::string::npos);
}

} // namespace
} // namespace lanshan::pages

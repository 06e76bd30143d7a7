// The rules of polite crawling without a network: Retry-After values, a
// host's wait growing with its failures, robots.txt groups and patterns,
// and what a robots.txt answer means.
#include "core/collect/host_waits.h"
#include "core/collect/robots_cache.h"
#include "core/collect/robots_rules.h"
#include "core/net/retry_after.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace lanshan::collect {
namespace {

using namespace std::chrono_literals;
using std::chrono::system_clock;

// 2015-10-21 07:28:00 UTC
const WallTime kNow =
    system_clock::time_point(std::chrono::sys_days(std::chrono::year(2015) / 10 / 21)) + 7h + 28min;

// One Retry-After header value and the delay it must give from kNow. An empty optional in the case
// means RetryAfterUntil must return nothing.
struct RetryCase {
  std::string value;
  std::optional<std::chrono::seconds> after; // nothing: not understood
};

// Every understood value lands between zero and 24 hours. "86401" and the huge numbers give
// exactly 24h, and dates before kNow give 0s. Dates are measured from kNow at 07:28:00 UTC. So
// "08:28:00 GMT" on the same day is 1h, the older "21-Oct-15 07:30:30" form is 150s, and the
// asctime form at 09:28:00 is 2h.
TEST(RetryAfterTest, SecondsAndDatesHeldWithinADay) {
  const RetryCase cases[] = {
      {"120", 120s},
      {" 0 ", 0s},
      {"86400", 24h},
      {"86401", 24h},
      {"99999999999999999999", 24h},
      {"200000000002", 24h}, // seconds whose nanoseconds overflow the clock
      {"Wed, 21 Oct 999999999999 08:28:00 GMT", 24h},
      {"Wed, 21 Oct 0001 08:28:00 GMT", 0s},
      {"Wed, 21 Oct 2015 08:28:00 GMT", 1h},
      {"Wednesday, 21-Oct-15 07:30:30 GMT", 150s},
      {"Wed Oct 21 09:28:00 2015", 2h},
      {"Fri, 23 Oct 2015 07:28:00 GMT", 24h}, // two days ahead
      {"Tue, 20 Oct 2015 07:28:00 GMT", 0s},  // already past
      {"", std::nullopt},
      {"soon", std::nullopt},
      {"12abc", std::nullopt},
      {"-5", std::nullopt},
      {"Wed, 32 Oct 2015 07:28:00 GMT", std::nullopt},
  };
  // Presence is checked with ASSERT first, so a missing result is never dereferenced. The streamed
  // value names the failing case.
  for (const RetryCase& c : cases) {
    const auto until = net::RetryAfterUntil(c.value, kNow);
    ASSERT_EQ(until.has_value(), c.after.has_value()) << c.value;
    if (c.after) {
      // The expectation is a duration, so the returned wall time is compared as its distance from
      // kNow.
      EXPECT_EQ(*until - kNow, *c.after) << c.value;
    }
  }
}

// The gap is 10min, and each failure at kNow doubles the wait: 10, 20, 40, 80, 160, 320. The next
// step, 640 minutes, is capped at 360 minutes (six hours), and further failures stay at that cap.
TEST(HostWaitsTest, FailuresDoubleFromTheGapUpToSixHoursAndASuccessResets) {
  HostWaits waits;
  const std::string host = "news.example:80";
  // A host that has never failed is not held.
  EXPECT_FALSE(waits.HeldUntil(host, kNow));
  const std::chrono::minutes expected[] = {10min, 20min, 40min, 80min, 160min, 320min, 360min, 360min};
  for (const auto wait : expected) {
    waits.Failed(host, kNow, 10min);
    EXPECT_EQ(waits.HeldUntil(host, kNow), kNow + wait);
    // a later failure counts from its own time; the table keeps the later end
  }
  // The last hold ends at kNow+360min, which is kNow+6h. At exactly that instant the host is no
  // longer held, so the end time itself is free.
  EXPECT_EQ(waits.HeldUntil(host, kNow + 6h), std::nullopt);
  // Succeeded drops the failure count. The next failure therefore starts again from the 10-minute
  // gap instead of from 360.
  waits.Succeeded(host);
  EXPECT_EQ(waits.HeldUntil(host, kNow), std::nullopt);
  waits.Failed(host, kNow, 10min);
  EXPECT_EQ(waits.HeldUntil(host, kNow), kNow + 10min);
}

// The fourth argument is the Retry-After end, and it replaces the back-off: a is held for 2h, not
// 10min. For c, that end equals kNow, so c is already free at kNow and is left out of Held.
TEST(HostWaitsTest, RetryAfterWinsOverTheBackOffAndIsListedPerHost) {
  HostWaits waits;
  waits.Failed("a.example:80", kNow, 10min, kNow + 2h);
  waits.Failed("b.example:443", kNow, 10min);
  waits.Failed("c.example:80", kNow, 10min, kNow); // a Retry-After of 0
  // Held lists only hosts still held at the given time. The test relies on them coming back in the
  // order a, then b.
  const std::vector<HostWait> held = waits.Held(kNow);
  ASSERT_EQ(held.size(), 2u);
  EXPECT_EQ(held[0].host, "a.example:80");
  EXPECT_EQ(held[0].until, kNow + 2h);
  EXPECT_EQ(held[1].host, "b.example:443");
  EXPECT_EQ(held[1].until, kNow + 10min);
  // Three hours on, both the 2h hold and the 10min hold have run out.
  EXPECT_TRUE(waits.Held(kNow + 3h).empty());
}

// TakeSlot returns the time a request may go. The first call goes at kNow and the second waits the
// 5s gap. The third is asked at kNow+1s but is queued after the second slot, at kNow+10s, not
// kNow+6s. A minute later the booked slots are past, so the request goes at once.
TEST(HostWaitsTest, SlotsKeepTheLeastGapBetweenTwoRequests) {
  HostWaits waits;
  EXPECT_EQ(waits.TakeSlot("a:80", kNow, 5s), kNow);
  EXPECT_EQ(waits.TakeSlot("a:80", kNow, 5s), kNow + 5s);
  EXPECT_EQ(waits.TakeSlot("a:80", kNow + 1s, 5s), kNow + 10s);
  EXPECT_EQ(waits.TakeSlot("b:80", kNow, 5s), kNow); // another host is not delayed
  EXPECT_EQ(waits.TakeSlot("a:80", kNow + 1min, 5s), kNow + 1min);
}

// HostKey lowercases the host and drops user info, path and query. It adds port 80 or 443 when
// none is given, and an IPv6 address keeps its brackets. SiteOrigin lowercases the scheme and host
// and keeps a non-default port, but drops the path.
TEST(HostWaitsTest, HostKeyNamesHostAndPort) {
  EXPECT_EQ(HostKey("http://News.Example/a?b"), "news.example:80");
  EXPECT_EQ(HostKey("https://news.example"), "news.example:443");
  EXPECT_EQ(HostKey("http://user@127.0.0.1:8080/x"), "127.0.0.1:8080");
  EXPECT_EQ(HostKey("http://[::1]/x"), "[::1]:80");
  EXPECT_EQ(SiteOrigin("HTTP://News.Example:81/a/b"), "http://news.example:81");
}

struct RobotsCase {
  std::string robots;
  std::string path;
  bool allowed;
};

TEST(RobotsRulesTest, GroupsPatternsAndLongestMatch) {
  const std::string groups = "User-agent: *\nDisallow: /\n\n"
                             "User-agent: OtherBot\nUser-agent: lanshannews/1.0\nDisallow: /private/\n"
                             "Allow: /private/open\n\n"
                             "user-agent: LANSHANNEWS\ndisallow: /tmp # comment\n";
  const RobotsCase cases[] = {
      // no group names us: "*"
      {"User-agent: *\nDisallow: /admin\n", "/admin/x", false},
      {"User-agent: *\nDisallow: /admin\n", "/news", true},
      {"User-agent: *\nDisallow:\n", "/anything", true},
      {"", "/anything", true},
      // our groups (every one that names us) replace "*", whatever the case
      {groups, "/news", true},
      {groups, "/private/a", false},
      {groups, "/private/open/b", true},
      {groups, "/tmp/x", false},
      // Allow inside a Disallow, longest wins, Allow on a tie
      {"User-agent: *\nDisallow: /news/\nAllow: /news/today/\n", "/news/today/a.htm", true},
      {"User-agent: *\nDisallow: /news/\nAllow: /news/today/\n", "/news/old/a.htm", false},
      {"User-agent: *\nAllow: /news/\nDisallow: /news/old\n", "/news/old.htm", false},
      {"User-agent: *\nDisallow: /page\nAllow: /page\n", "/page", true},
      // wildcards and the end mark
      {"User-agent: *\nDisallow: /*.pdf$\n", "/doc/a.pdf", false},
      {"User-agent: *\nDisallow: /*.pdf$\n", "/doc/a.pdf?x=1", true},
      {"User-agent: *\nDisallow: /*?\n", "/list?page=2", false},
      {"User-agent: *\nDisallow: /*?\n", "/list", true},
      {"User-agent: *\nDisallow: /a*/c\n", "/abc/d/c/e", false},
      {"User-agent: *\nDisallow: /a*/c\n", "/b/c", true},
      {"User-agent: *\nDisallow: /exact$\n", "/exact", false},
      {"User-agent: *\nDisallow: /exact$\n", "/exact/more", true},
      {"User-agent: *\nDisallow: /\nAllow: /$\n", "/", true},
      {"User-agent: *\nDisallow: /\nAllow: /$\n", "/a", false},
      // percent-encoding compares either way
      {"User-agent: *\nDisallow: /新闻\n", "/%E6%96%B0%E9%97%BB/1", false},
      {"User-agent: *\nDisallow: /%e6%96%b0\n", "/%E6%96%B0x", false},
      // rules before any User-agent belong to nobody; robots.txt itself is always open
      {"Disallow: /\n", "/a", true},
      {"User-agent: *\nDisallow: /\n", "/robots.txt", true},
      // CR LF lines
      {"User-agent: *\r\nDisallow: /x\r\n", "/x", false},
  };
  // Each case is parsed afresh. On failure, the robots text and the path are printed.
  for (const RobotsCase& c : cases)
    EXPECT_EQ(RobotsRules::Parse(c.robots, "LanshanNews").Allows(c.path), c.allowed) << c.robots << c.path;
}

// Crawl-delay is read only from the chosen group. LanshanNews gets its own 2.5, which is 2500ms.
// Another agent falls to "*" and gets 7s. A value of 3600 is held at kMaxCrawlDelay, and an
// unreadable value gives 0ms.
TEST(RobotsRulesTest, CrawlDelayOfTheChosenGroupHeldAtAMinute) {
  const std::string text = "User-agent: *\nCrawl-delay: 7\n\nUser-agent: LanshanNews\nCrawl-delay: 2.5\n";
  EXPECT_EQ(RobotsRules::Parse(text, "LanshanNews").CrawlDelay(), 2500ms);
  EXPECT_EQ(RobotsRules::Parse(text, "Other").CrawlDelay(), 7s);
  EXPECT_EQ(RobotsRules::Parse("User-agent: *\nCrawl-delay: 3600\n", "x").CrawlDelay(), kMaxCrawlDelay);
  EXPECT_EQ(RobotsRules::Parse("User-agent: *\nCrawl-delay: soon\n", "x").CrawlDelay(), 0ms);
}

// RobotsPath keeps the path and query but drops the fragment. An empty path becomes "/", even when
// a query follows.
TEST(RobotsRulesTest, PathOfAnAddress) {
  EXPECT_EQ(RobotsPath("http://a.example"), "/");
  EXPECT_EQ(RobotsPath("http://a.example/x/y?z=1#top"), "/x/y?z=1");
  EXPECT_EQ(RobotsPath("http://a.example?q"), "/?q");
}

struct AnswerCase {
  RobotsAnswer answer;
  bool allowsPage;
};

// A 200 answer of plain text, or with no type, is parsed. A 200 whose type is text/html, or whose
// body begins with "<!DOCTYPE html" after blanks, is ignored and everything is allowed. 404 and
// 403 allow everything. 5xx, 429 and status 0 refuse everything.
TEST(RobotsAnswerTest, MissingHtmlAndServerErrors) {
  const std::string refuse = "User-agent: *\nDisallow: /\n";
  const AnswerCase cases[] = {
      {{200, "text/plain", refuse}, false},
      {{200, "", refuse}, false},
      {{404, "", ""}, true},                                  // no robots.txt: all allowed
      {{403, "", ""}, true},                                  // another 4xx likewise
      {{200, "text/html", refuse}, true},                     // a page instead: ignored
      {{200, "text/plain", "\n  <!DOCTYPE html><p>x"}, true}, // a page sent as text
      {{503, "", ""}, false},                                 // server error: all refused
      {{500, "", ""}, false},
      {{429, "", ""}, false},
      {{0, "", ""}, false}, // no answer at all
  };
  for (const AnswerCase& c : cases)
    EXPECT_EQ(RulesOfAnswer(c.answer, "LanshanNews").Allows("/page"), c.allowsPage)
        << c.answer.status << " " << c.answer.contentType;
}

// Entries are keyed by site origin, so "A.example:81" reuses the first read and nothing is fetched
// again within 23h. At 24h the entry is read again. That read gets a 503, whose refuse-all result
// is still served at 24h59min. At 25h a new fetch gets a 404, which allows everything.
TEST(RobotsCacheTest, ReadOncePerSiteADayAndSoonerAfterAServerError) {
  RobotsCache cache;
  int asked = 0;
  long status = 200;
  // The fake fetch counts its calls and checks that the robots address keeps port 81 from the
  // origin.
  const RobotsFetch fetch = [&](const std::string& url) {
    ++asked;
    EXPECT_EQ(url, "http://a.example:81/robots.txt");
    return RobotsAnswer{status, "text/plain", "User-agent: *\nDisallow: /x\n"};
  };
  EXPECT_FALSE(cache.For("http://a.example:81/x/1", kNow, fetch)->Allows("/x/1"));
  EXPECT_FALSE(cache.For("http://A.example:81/y", kNow + 23h, fetch)->Allows("/x/2"));
  EXPECT_EQ(asked, 1);
  status = 503;
  EXPECT_FALSE(cache.For("http://a.example:81/", kNow + 24h, fetch)->Allows("/y"));
  EXPECT_EQ(asked, 2);
  status = 404;
  EXPECT_FALSE(cache.For("http://a.example:81/", kNow + 24h + 59min, fetch)->Allows("/y"));
  EXPECT_TRUE(cache.For("http://a.example:81/", kNow + 25h, fetch)->Allows("/y"));
  EXPECT_EQ(asked, 3);
}

} // namespace
} // namespace lanshan::collect

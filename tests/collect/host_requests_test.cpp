// The crawlers' requests against a local server under the host rules: a
// Retry-After holds a host off for both crawlers, failures back off, and the
// website crawler's own exploring heeds robots.txt. Time is a fake clock.
#include "core/collect/crawl_requests.h"
#include "core/collect/crawler_agent.h"
#include "core/collect/order_thread.h"
#include "core/collect/robots_cache.h"
#include "core/collect/web_thread.h"
#include "core/net/fetch.h"
#include "net/local_server.h"
#include "support/table_cases.h"
#include "web_thread_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace lanshan::collect {
namespace {

using namespace std::chrono_literals;
using namespace testing::pass_suite;
using net::testing::LocalServer;

// Empty proxy settings, passed to every fetch and robots request in these tests.
const net::ProxySettings kNoProxy{};
// 2015-10-21 07:28:00 UTC
const WallTime kNow =
    std::chrono::system_clock::time_point(std::chrono::sys_days(std::chrono::year(2015) / 10 / 21)) + 7h +
    28min;

// Answers by path: a status, its headers and a body; counts every request.
class AnsweringServer {
public:
  // Defaults to a 200 HTML page, so Set(path, {}) serves an ordinary page.
  struct Answer {
    int status = 200;
    std::string body = "<html><body>页面</body></html>";
    std::string contentType = "text/html";
    std::map<std::string, std::string> headers;
  };

  AnsweringServer() {
    // One handler for every GET path. The count is raised before the lookup, so unknown paths
    // answered with 404 are counted too. The lock guards the maps shared with Set and Count.
    server_.Http().Get(".*", [this](const httplib::Request& r, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      ++counts_[r.path];
      const auto it = answers_.find(r.path);
      if (it == answers_.end()) {
        res.status = 404;
        return;
      }
      res.status = it->second.status;
      for (const auto& [name, value] : it->second.headers)
        res.set_header(name, value);
      res.set_content(it->second.body, it->second.contentType);
    });
    server_.Start();
  }
  void Set(const std::string& path, Answer answer) {
    std::lock_guard lock(mutex_);
    answers_[path] = std::move(answer);
  }
  // operator[] makes a path never asked read as 0.
  int Count(const std::string& path) {
    std::lock_guard lock(mutex_);
    return counts_[path];
  }
  std::string Url(const std::string& path) const { return server_.Url(path); }
  std::string Host() const { return "127.0.0.1:" + std::to_string(server_.Port()); }

private:
  std::mutex mutex_;
  std::map<std::string, Answer> answers_;
  std::map<std::string, int> counts_;
  // Declared last, so it is destroyed first, before the maps and mutex its handler uses.
  LocalServer server_;
};

// A clock that never sleeps: a wait moves it on and is noted.
struct FakeTime {
  WallTime now = kNow;
  std::vector<WallTime> sleeps;
  HostClock Clock() {
    return {[this] { return now; },
            [this](WallTime until, const std::stop_token&) {
              sleeps.push_back(until);
              now = until;
            }};
  }
};

// Each test's crawlers share one HostWaits and one RobotsCache, so a hold or robots answer met by
// one crawler applies to the other.
class HostRequestsTest : public ::testing::Test {
protected:
  // The rules a crawler of that kind gets for a pass under `s`.
  CrawlRules Rules(const settings::Settings& s, bool exploring) {
    CrawlRules rules;
    rules.manners.hosts = &hosts;
    rules.manners.backoffGap = 10min;
    rules.manners.robots = &robots;
    rules.manners.clock = time.Clock();
    return RulesForPass(rules, s, exploring);
  }
  // Returns the body of the page at `path` on the local server, or lets the fetch's exception
  // through.
  std::string Fetch(CrawlRequests& requests, const std::string& path) {
    std::string finalUrl = server.Url(path);
    return requests.Fetch(server.Url(path), finalUrl, kNoProxy, {});
  }

  AnsweringServer server;
  HostWaits hosts;
  RobotsCache robots;
  FakeTime time;
  settings::Settings settings;
};

// A 429 with Retry-After 120 fails once and holds the host until kNow + 120 s. Any fetch from
// either crawler then throws HostHeldOff without reaching the server. Once the clock reaches that
// time the host is asked again and no longer listed as held.
TEST_F(HostRequestsTest, RetryAfterSecondsHoldsTheHostOffForBothCrawlers) {
  server.Set("/busy", {429, "slow down", "text/plain", {{"Retry-After", "120"}}});
  server.Set("/page", {});
  CrawlRequests website(Rules(settings, true));
  CrawlRequests subscription(Rules(settings, false));
  website.EnterSource(server.Url("/"));
  subscription.EnterSource(server.Url("/"));

  EXPECT_THROW(Fetch(website, "/busy"), net::FetchHttpStatus);
  EXPECT_EQ(server.Count("/busy"), 1); // a 429 is not asked again at once
  EXPECT_THROW(Fetch(subscription, "/page"), HostHeldOff);
  EXPECT_THROW(Fetch(website, "/page"), HostHeldOff);
  EXPECT_EQ(server.Count("/page"), 0);
  const std::vector<HostWait> held = website.HeldHosts();
  ASSERT_EQ(held.size(), 1u);
  EXPECT_EQ(held[0].host, server.Host());
  EXPECT_EQ(held[0].until, kNow + 120s);

  time.now += 120s;
  EXPECT_NE(Fetch(subscription, "/page"), "");
  EXPECT_EQ(server.Count("/page"), 1);
  EXPECT_TRUE(website.HeldHosts().empty());
}

// An HTTP-date Retry-After one hour ahead holds the host for that hour. A date a week ahead is
// capped: the hold ends 24 h after the moment of the second failure.
TEST_F(HostRequestsTest, RetryAfterDateOfA503AndItsCeiling) {
  server.Set("/hour", {503, "", "text/plain", {{"Retry-After", "Wed, 21 Oct 2015 08:28:00 GMT"}}});
  server.Set("/week", {503, "", "text/plain", {{"Retry-After", "Wed, 28 Oct 2015 07:28:00 GMT"}}});
  CrawlRequests subscription(Rules(settings, false));
  EXPECT_THROW(Fetch(subscription, "/hour"), net::FetchHttpStatus);
  EXPECT_EQ(server.Count("/hour"), 1);
  EXPECT_EQ(hosts.HeldUntil(server.Host(), time.now), kNow + 1h);
  time.now += 1h;
  EXPECT_THROW(Fetch(subscription, "/week"), net::FetchHttpStatus);
  EXPECT_EQ(hosts.HeldUntil(server.Host(), time.now), kNow + 1h + 24h);
}

// The first failure holds the host for the 10-minute gap and the next one for 20 minutes. A
// successful answer resets this, so the following failure is held 10 minutes again.
TEST_F(HostRequestsTest, FailuresBackOffFromTheGapAndAnAnswerResets) {
  server.Set("/broken", {500, "", "text/plain", {}});
  server.Set("/page", {});
  CrawlRequests subscription(Rules(settings, false));
  EXPECT_THROW(Fetch(subscription, "/broken"), net::FetchHttpStatus);
  EXPECT_EQ(hosts.HeldUntil(server.Host(), time.now), time.now + 10min);
  time.now += 10min;
  EXPECT_THROW(Fetch(subscription, "/broken"), net::FetchHttpStatus);
  EXPECT_EQ(hosts.HeldUntil(server.Host(), time.now), time.now + 20min);
  time.now += 20min;
  EXPECT_NE(Fetch(subscription, "/page"), "");
  EXPECT_THROW(Fetch(subscription, "/broken"), net::FetchHttpStatus);
  EXPECT_EQ(hosts.HeldUntil(server.Host(), time.now), time.now + 10min);
  // a page that is simply missing is no failure of the host
  hosts.Succeeded(server.Host());
  EXPECT_THROW(Fetch(subscription, "/missing"), net::FetchError);
  EXPECT_EQ(hosts.HeldUntil(server.Host(), time.now), std::nullopt);
}

// The start page under the disallowed /private/ is fetched because it is the address the source
// was entered with. /private/a.htm is refused before any request. robots.txt is asked once and
// cached. The three requests made are spaced by the 3-second Crawl-delay.
TEST_F(HostRequestsTest, ExploringHeedsRobotsButNotTheStartPage) {
  server.Set("/robots.txt", {200, "User-agent: *\nDisallow: /private/\nCrawl-delay: 3\n", "text/plain", {}});
  server.Set("/private/start.htm", {});
  server.Set("/private/a.htm", {});
  server.Set("/pub/a.htm", {});
  CrawlRequests website(Rules(settings, true));
  website.EnterSource(server.Url("/private/start.htm"));

  EXPECT_NE(Fetch(website, "/private/start.htm"), ""); // the address the user named
  EXPECT_THROW(Fetch(website, "/private/a.htm"), RobotsDisallowed);
  EXPECT_NE(Fetch(website, "/pub/a.htm"), "");
  EXPECT_NE(Fetch(website, "/pub/a.htm"), "");
  EXPECT_EQ(server.Count("/private/a.htm"), 0);
  EXPECT_EQ(server.Count("/robots.txt"), 1);
  // Crawl-delay: each request after the first waits 3 s after the one before
  EXPECT_EQ(time.sleeps, (std::vector<WallTime>{kNow + 3s, kNow + 6s}));
}

// Robots rules are not consulted when switched off in the settings, nor by the subscription
// crawler. robots.txt is never asked, even though it disallows everything, and no Crawl-delay wait
// occurs.
TEST_F(HostRequestsTest, NoRobotsWhenSwitchedOffOrForSubscribedPages) {
  server.Set("/robots.txt", {200, "User-agent: *\nDisallow: /\n", "text/plain", {}});
  server.Set("/a.htm", {});
  settings::Settings off = settings;
  off.robotstxt = false;
  CrawlRequests website(Rules(off, true));
  CrawlRequests subscription(Rules(settings, false));
  website.EnterSource(server.Url("/"));
  subscription.EnterSource(server.Url("/"));
  EXPECT_NE(Fetch(website, "/a.htm"), "");
  EXPECT_NE(Fetch(subscription, "/a.htm"), "");
  EXPECT_EQ(server.Count("/robots.txt"), 0);
  EXPECT_TRUE(time.sleeps.empty());
}

// Disallows /x for every agent; the robots cases below check whether that rule took effect.
const std::string kRobotsRule = "User-agent: *\nDisallow: /x\n";

// A robots.txt as the server answers it, and what the crawler makes of it.
struct ServedRobots {
  // Case label for the generated test name.
  const char* name;
  AnsweringServer::Answer answer;
  long status; // as FetchRobots reports it
  // Whether the resulting rules let the crawler fetch /x.
  bool allowsX;
  // Whether the answer counts as the site's robots.txt being unreachable.
  bool unreachable;
};

class ServedRobotsTest : public ::testing::TestWithParam<ServedRobots> {};

TEST_P(ServedRobotsTest, TheRulesFollowTheStatusTheServerSent) {
  AnsweringServer server;
  server.Set("/robots.txt", GetParam().answer);
  const RobotsAnswer answer = FetchRobots(server.Url("/robots.txt"), kNoProxy, {}, {});
  EXPECT_EQ(answer.status, GetParam().status);
  EXPECT_EQ(RulesOfAnswer(answer, kCrawlerAgentName).Allows("/x"), GetParam().allowsX);
  EXPECT_EQ(UnreachableAnswer(answer), GetParam().unreachable);
}

// A 2xx answer applies its rules. 404, 410 and an HTML page served as robots.txt allow everything,
// whatever the body says. 429, 500 and 503 are unreachable and refuse /x even when the body would
// allow it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ServedRobotsTest,
    ::testing::Values(
        ServedRobots{"rules", {200, kRobotsRule, "text/plain", {}}, 200, false, false},
        ServedRobots{"rules_with_another_success", {203, kRobotsRule, "text/plain", {}}, 203, false, false},
        ServedRobots{"missing", {404, "", "text/plain", {}}, 404, true, false},
        ServedRobots{"gone", {410, kRobotsRule, "text/plain", {}}, 410, true, false},
        ServedRobots{"soft_404_page",
                     {200, "<!DOCTYPE html><html>" + kRobotsRule + "</html>", "text/html", {}},
                     200,
                     true,
                     false},
        ServedRobots{"busy", {429, "User-agent: *\nAllow: /\n", "text/plain", {}}, 429, false, true},
        ServedRobots{"server_error", {500, "", "text/plain", {}}, 500, false, true},
        ServedRobots{"unavailable", {503, "User-agent: *\nAllow: /\n", "text/plain", {}}, 503, false, true}),
    test_support::CaseName);

// A robots.txt of about 10 MiB is cut to kRobotsMaxBytes. The Disallow line at its head still
// takes effect.
TEST_F(HostRequestsTest, RobotsFileCutAtItsCeiling) {
  std::string huge = kRobotsRule;
  while (huge.size() < 10u * 1024u * 1024u)
    huge += "# padding padding padding padding padding padding padding\n";
  server.Set("/huge/robots.txt", {200, huge, "text/plain", {}});
  const RobotsAnswer big = FetchRobots(server.Url("/huge/robots.txt"), kNoProxy, {}, {});
  EXPECT_EQ(big.status, 200);
  EXPECT_EQ(big.body.size(), kRobotsMaxBytes);
  EXPECT_FALSE(RulesOfAnswer(big, kCrawlerAgentName).Allows("/x"));
}

// An unavailable robots.txt refuses the site to the exploring crawler until
// it is asked again an hour later; a missing one allows it for a day.
TEST_F(HostRequestsTest, AnUnavailableRobotsFileRefusesTheSiteForAnHour) {
  // The 503 makes the exploring crawler refuse the site. Switching robots.txt to 404 changes
  // nothing until kRobotsRetry has passed, because the cached refusal is not asked again. After
  // the retry the 404 allows the site, and that answer is kept for kRobotsLifetime without a new
  // request.
  server.Set("/robots.txt", {503, "User-agent: *\nAllow: /\n", "text/plain", {}});
  server.Set("/a.htm", {});
  CrawlRequests website(Rules(settings, true));
  website.EnterSource(server.Url("/"));

  EXPECT_THROW(Fetch(website, "/a.htm"), RobotsDisallowed);
  server.Set("/robots.txt", {404, "", "text/plain", {}});
  time.now += kRobotsRetry - 1s;
  EXPECT_THROW(Fetch(website, "/a.htm"), RobotsDisallowed);
  EXPECT_EQ(server.Count("/robots.txt"), 1);
  time.now += 1s;
  EXPECT_NE(Fetch(website, "/a.htm"), "");
  EXPECT_EQ(server.Count("/robots.txt"), 2);
  time.now += kRobotsLifetime - 1s;
  EXPECT_NE(Fetch(website, "/a.htm"), "");
  EXPECT_EQ(server.Count("/robots.txt"), 2);
  EXPECT_EQ(server.Count("/a.htm"), 2);
}

// Both crawlers' passes skip a host that is held off; the info-source
// monitor names it with the time it is held off until.
TEST(HostPassTest, AHeldHostIsSkippedByBothPassesAndShownOnTheMonitor) {
  // The same site serves as a website source and, through the OrderPage row below, a subscription,
  // so both passes would reach it.
  testing::FixtureSite site;
  site.Page("/index.htm", "<body><a href=\"a.htm\">降准消息全文报道</a></body>");
  NewsFolder folder;
  folder.AddKeyword("降准");
  testing::AddWebsite(folder.Db(), "站", site.Url("/index.htm"), kQuickMode);
  folder.Db().Execute("INSERT INTO OrderTop (TopName, iord) VALUES (?, 2)", "财经");
  // Ties the subscription to the OrderTop row just inserted through its last insert id.
  folder.Db().Execute("INSERT INTO OrderPage (webname, website, topid) VALUES (?, ?, ?)", "订阅",
                      site.Url("/index.htm"), folder.Db().LastInsertId());
  settings::SettingsStore store(testing::WebSettings());
  testing::WebEvents events;
  CollectorContext ctx{folder.Db(), store, events, {}, std::stop_token()};

  HostWaits hosts;
  FakeTime time;
  const std::string host = HostKey(site.Url("/"));
  // Marks the host as failed so that it is held until kNow + 2 h, the time the monitor line must
  // show.
  hosts.Failed(host, kNow, 10min, kNow + 2h);
  WebCrawlOptions options = testing::FixedTime();
  options.rules.manners.hosts = &hosts;
  options.rules.manners.clock = time.Clock();
  RunWebPass(ctx, options);
  RunOrderPass(
      ctx, [] { return At(12, 0, 0); }, options.rules);
  // Neither pass sends any request to the held host.
  EXPECT_TRUE(site.Requests().empty());

  const std::string expected =
      "webthread|主机 " + host + " 暂停访问至 " + text::FormatDateTime(kNow + 2h) + "  ";
  // Exactly one monitor line across both passes may name the hold, and it must start with the
  // host, the end time and two spaces.
  int shown = 0;
  for (const std::string& line : events.Lines())
    shown += line.rfind(expected, 0) == 0 ? 1 : 0;
  EXPECT_EQ(shown, 1);
}

// The website crawler's pass asks for robots.txt once and leaves the pages
// it refuses, the start page excepted; a frame it refuses is named on the
// monitor and the rest of the site is crawled.
TEST(HostPassTest, TheWebsitePassLeavesPagesRobotsRefuses) {
  testing::FixtureSite site;
  // Everything under /s/ is disallowed except exactly /s/index.htm, which the $ anchors.
  site.Page("/robots.txt", "User-agent: *\nDisallow: /s/\nAllow: /s/index.htm$\n", "text/plain");
  site.Page("/s/index.htm", "<body><frame src=\"menu.htm\"><a href=\"/s/secret.htm\">降准消息全文报道</a>"
                            "<a href=\"/open/a.htm\">降准消息第二篇报道</a></body>");
  site.Page("/s/menu.htm", "<body>菜单</body>");
  site.Page("/s/secret.htm", testing::ArticlePage("2026-03-10 09:00"));
  site.Page("/open/a.htm", testing::ArticlePage("2026-03-10 09:00"));
  NewsFolder folder;
  folder.AddKeyword("降准");
  testing::AddWebsite(folder.Db(), "站", site.Url("/s/index.htm"), kQuickMode);
  settings::SettingsStore store(testing::WebSettings());
  testing::WebEvents events;
  CollectorContext ctx{folder.Db(), store, events, {}, std::stop_token()};

  HostWaits hosts;
  RobotsCache robots;
  WebCrawlOptions options = testing::FixedTime();
  options.rules.manners.hosts = &hosts;
  options.rules.manners.robots = &robots;
  // The start page is fetched once. The frame menu.htm and the link to /s/secret.htm are refused
  // without a request, while /open/a.htm outside /s/ is fetched. The refused frame is named on the
  // monitor.
  EXPECT_EQ(RunWebPass(ctx, options), PassResult::Worked);
  EXPECT_EQ(site.RobotsRequests(), 1);
  EXPECT_EQ(site.Count("/s/index.htm"), 1);
  EXPECT_EQ(site.Count("/s/menu.htm"), 0);
  EXPECT_EQ(site.Count("/s/secret.htm"), 0);
  EXPECT_EQ(site.Count("/open/a.htm"), 1);
  EXPECT_TRUE(events.HasLine("站(快速采集):" + site.Url("/s/menu.htm") + "被robots.txt禁止 12:00:00"));

  // switched off: every page is asked for
  settings::Settings off = testing::WebSettings();
  off.robotstxt = false;
  // Publishing new settings to the store is what the next pass reads. Deleting the stored rows
  // lets the articles count as new again.
  store.Publish(off);
  folder.Db().Execute("DELETE FROM newstab");
  EXPECT_EQ(RunWebPass(ctx, options), PassResult::Worked);
  EXPECT_EQ(site.Count("/s/menu.htm"), 1);
  EXPECT_EQ(site.Count("/s/secret.htm"), 1);
  // With robots switched off the second pass asks the refused pages but not robots.txt, so its
  // count stays at 1.
  EXPECT_EQ(site.RobotsRequests(), 1);
}

} // namespace
} // namespace lanshan::collect

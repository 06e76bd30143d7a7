/*
 * Tests FetchCrawlPage and CrawlRequests against a local HTTP server. Each test registers
 * handlers, starts the server, fetches a page, and compares the returned text and the final
 * address. Returned text has the head cut, line breaks turned into CRLF with a trailing CRLF
 * added, and is converted to UTF-8. Short pages whose script sets location to a quoted target are
 * followed. Later tests cover the per-page time budget, the time-outs a CrawlRequests remembers
 * within one pass, stray bytes, and NUL bytes, the last checked through ExtractAnchors.
 */
#include "core/collect/crawl_fetch.h"

#include "core/collect/crawl_requests.h"
#include "core/collect/page_scan.h"
#include "core/net/fetch.h"
#include "net/local_server.h"
#include "net/trickle_server.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace lanshan::collect {
namespace {

using net::testing::LocalServer;

// Default proxy settings, passed to every fetch in this file.
const net::ProxySettings kNoProxy{};

// The body and content type are moved into the handler, so they live as long as the server.
void Serve(httplib::Server& http, const std::string& path, std::string body,
           std::string contentType = "text/html") {
  http.Get(path,
           [body = std::move(body), contentType = std::move(contentType)](
               const httplib::Request&, httplib::Response& res) { res.set_content(body, contentType); });
}

class FetchCrawlPageTest : public ::testing::Test {
protected:
  std::string Fetch(const std::string& path, std::string& finalUrl) {
    // finalUrl starts at the requested address and is changed only when a redirect is followed.
    finalUrl = server.Url(path);
    return FetchCrawlPage(server.Url(path), finalUrl, kNoProxy);
  }

  LocalServer server;
};

TEST_F(FetchCrawlPageTest, CutsTheHeadAndNormalisesLineBreaks) {
  Serve(server.Http(), "/p.html", "<html><head><title>t</title></head>\n<body>\r新闻\n</body>");
  server.Start();
  std::string finalUrl;
  // A lone "\r" and a lone "\n" both become "\r\n". Everything before <body> is dropped.
  EXPECT_EQ(Fetch("/p.html", finalUrl), "<body>\r\n新闻\r\n</body>\r\n");
  EXPECT_EQ(finalUrl, server.Url("/p.html"));
}

TEST_F(FetchCrawlPageTest, OnlyAnArticleKeepsThePublishTimeItsHeadStates) {
  Serve(server.Http(), "/a.html",
        R"(<html><head><script type="application/ld+json">{"@type":"NewsArticle","datePublished":)"
        R"("2026-12-13 09:15"}</script></head><body>b</body>)");
  server.Start();
  std::string finalUrl;
  // The same page is fetched as a list and as an article. Only the article gets a pubdate meta
  // built from the ld+json datePublished, with seconds added.
  EXPECT_EQ(FetchCrawlPage(server.Url("/a.html"), finalUrl, kNoProxy, {}, {}, {}, nullptr, PageKind::List),
            "<body>b</body>\r\n");
  EXPECT_EQ(FetchCrawlPage(server.Url("/a.html"), finalUrl, kNoProxy, {}, {}, {}, nullptr, PageKind::Article),
            R"(<meta name="pubdate" content="2026-12-13 09:15:00"><body>b</body>)"
            "\r\n");
}

TEST_F(FetchCrawlPageTest, GbkPageArrivesAsUtf8) {
  // The body is not UTF-8 and declares no charset. The expected text shows it is detected and
  // converted.
  Serve(server.Http(), "/gbk.html", "<body>\xD0\xC2\xCE\xC5</body>");
  server.Start();
  std::string finalUrl;
  EXPECT_EQ(Fetch("/gbk.html", finalUrl), "<body>新闻</body>\r\n");
}

TEST_F(FetchCrawlPageTest, FollowsARelativeScriptRedirect) {
  // The space inside the quotes is ignored, and the relative target resolves against /news/.
  Serve(server.Http(), "/news/index.html",
        "<html><script> window.location=\" list/1.html\";</script></html>");
  Serve(server.Http(), "/news/list/1.html", "<head></head><body>列表</body>");
  server.Start();
  std::string finalUrl;
  EXPECT_EQ(Fetch("/news/index.html", finalUrl), "<body>列表</body>\r\n");
  EXPECT_EQ(finalUrl, server.Url("/news/list/1.html"));
}

TEST_F(FetchCrawlPageTest, FollowsAnAbsoluteScriptRedirect) {
  Serve(server.Http(), "/target.html", "<body>目标</body>");
  Serve(server.Http(), "/stub", "<script>location='" + server.Url("/target.html") + "'</script>");
  server.Start();
  std::string finalUrl;
  EXPECT_EQ(Fetch("/stub", finalUrl), "<body>目标</body>\r\n");
  EXPECT_EQ(finalUrl, server.Url("/target.html"));
}

TEST_F(FetchCrawlPageTest, SpacesBeforeTheEqualsSignAreNoRedirect) {
  // With spaces around "=", the assignment is not taken as a redirect, and the page comes back
  // unchanged.
  Serve(server.Http(), "/s.html", "<body><script>location = \"x.html\"</script></body>");
  server.Start();
  std::string finalUrl;
  EXPECT_EQ(Fetch("/s.html", finalUrl), "<body><script>location = \"x.html\"</script></body>\r\n");
}

TEST_F(FetchCrawlPageTest, LongPagesAreNotRedirectStubs) {
  // 1500 filler characters make the page too long to count as a redirect stub. otherHits proves
  // /other is never requested.
  const std::string page = "<body>" + std::string(1500, 'x') + "<script>location=\"/other\"</script></body>";
  std::atomic<int> otherHits{0};
  Serve(server.Http(), "/long", page);
  server.Http().Get("/other", [&](const httplib::Request&, httplib::Response& res) {
    ++otherHits;
    res.set_content("<body>other</body>", "text/html");
  });
  server.Start();
  std::string finalUrl;
  EXPECT_EQ(Fetch("/long", finalUrl), page + "\r\n");
  EXPECT_EQ(otherHits.load(), 0);
  EXPECT_EQ(finalUrl, server.Url("/long"));
}

TEST_F(FetchCrawlPageTest, LocationWithoutQuotedTargetKeepsThePage) {
  Serve(server.Http(), "/v", "<body><script>location=next;</script></body>");
  server.Start();
  std::string finalUrl;
  EXPECT_EQ(Fetch("/v", finalUrl), "<body><script>location=next;</script></body>\r\n");
  EXPECT_EQ(finalUrl, server.Url("/v"));
}

TEST_F(FetchCrawlPageTest, FailingRedirectTargetThrows) {
  Serve(server.Http(), "/stub", "<script>location=\"missing.html\"</script>");
  server.Start();
  std::string finalUrl;
  EXPECT_THROW(Fetch("/stub", finalUrl), net::FetchError);
  // When the redirect target fails, the error is thrown and finalUrl stays at the stub.
  EXPECT_EQ(finalUrl, server.Url("/stub"));
}

TEST_F(FetchCrawlPageTest, EmptyRedirectTargetFallsBackToTheDirectRequest) {
  // The target answers with an empty body, so the stub's own text is returned and finalUrl stays
  // at the stub.
  Serve(server.Http(), "/stub.html", "<script>location=\"empty.html\"</script>");
  Serve(server.Http(), "/empty.html", "");
  server.Start();
  std::string finalUrl;
  EXPECT_EQ(Fetch("/stub.html", finalUrl), "<script>location=\"empty.html\"</script>\r\n");
  EXPECT_EQ(finalUrl, server.Url("/stub.html"));
}

TEST_F(FetchCrawlPageTest, EmptyEverywhereGivesEmptyText) {
  Serve(server.Http(), "/empty", "");
  server.Start();
  std::string finalUrl;
  EXPECT_EQ(Fetch("/empty", finalUrl), "");
}

TEST_F(FetchCrawlPageTest, MissingPageThrowsFromTheLastAttempt) {
  // The 404 is turned into a FetchError rather than an empty page.
  server.Http().Get("/gone", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
  server.Start();
  std::string finalUrl;
  EXPECT_THROW(Fetch("/gone", finalUrl), net::FetchError);
}

// A budget short enough for a test; the wait for data alone would never end a trickle.
CrawlLimits QuickLimits() {
  CrawlLimits limits;
  // One second keeps the trickling tests short.
  limits.pageBudgetMs = 1000;
  limits.lowSpeedBytes = 0;
  return limits;
}

TEST_F(FetchCrawlPageTest, ATricklingPageIsAskedOnceWithinItsBudget) {
  std::atomic<int> hits{0};
  net::testing::ServeTrickle(server.Http(), "/slow", hits);
  server.Start();
  std::string finalUrl;
  // The trickle outlasts the one-second budget and ends in FetchTimedOut.
  EXPECT_THROW(FetchCrawlPage(server.Url("/slow"), finalUrl, kNoProxy, {}, QuickLimits()),
               net::FetchTimedOut);
  // Waits for the handler to count before checking, so a late request would still be seen. Exactly
  // one hit means the time-out was not retried.
  net::testing::WaitForHits(hits, 1);
  EXPECT_EQ(hits.load(), 1);
}

// How a fetch ended: "asked" when its request timed out, "not asked" when
// an earlier time-out kept it from asking, "no time-out" otherwise.
template <class Call> std::string TimeOutOf(Call call) {
  try {
    call();
  } catch (const net::FetchTimedOut& e) {
    // The two kinds of time-out are told apart only by the message text.
    return std::string(e.what()).find("timed out earlier in this pass") == std::string::npos ? "asked"
                                                                                             : "not asked";
  }
  return "no time-out";
}

TEST_F(FetchCrawlPageTest, PagesAndHostsThatTimedOutAreNotAskedAgainInThePass) {
  std::atomic<int> hits{0};
  for (const char* path : {"/slow1", "/slow2", "/slow3"})
    net::testing::ServeTrickle(server.Http(), path, hits);
  Serve(server.Http(), "/fine", "<body>好</body>");
  server.Start();
  CrawlRules rules;
  rules.limits = QuickLimits();
  CrawlRequests requests(rules);
  // Entering the source ties the following fetches to this server's host.
  requests.EnterSource(server.Url("/"));
  std::string finalUrl;
  const auto fetch = [&](const std::string& path) {
    return [&requests, &finalUrl, url = server.Url(path)] { requests.Fetch(url, finalUrl, kNoProxy, {}); };
  };
  EXPECT_EQ(TimeOutOf(fetch("/slow1")), "asked");
  // The same page is not asked twice after it timed out; the attempt fails at once.
  EXPECT_EQ(TimeOutOf(fetch("/slow1")), "not asked");
  // A different page on the same host is still fetched after one time-out.
  EXPECT_EQ(requests.Fetch(server.Url("/fine"), finalUrl, kNoProxy, {}), "<body>好</body>\r\n");
  EXPECT_EQ(TimeOutOf(fetch("/slow2")), "asked");
  EXPECT_EQ(TimeOutOf(fetch("/slow3")), "asked");
  // A host that timed out kTimeoutsPerHost times is done for the pass.
  EXPECT_EQ(TimeOutOf(fetch("/fine")), "not asked");
  net::testing::WaitForHits(hits, 3);
  // Only the three first requests reached the server; the refused attempts sent nothing.
  EXPECT_EQ(hits.load(), 3);
  // A new CrawlRequests remembers no time-outs, so the same host is asked again.
  CrawlRequests nextPass(rules);
  EXPECT_EQ(nextPass.Fetch(server.Url("/fine"), finalUrl, kNoProxy, {}), "<body>好</body>\r\n");
}

TEST_F(FetchCrawlPageTest, DeclaredUtf8WithAStrayByteStaysUtf8) {
  // A single stray byte in a page declared as UTF-8 does not make the fetch pick another charset.
  // The byte becomes the replacement sequence the expected text shows.
  Serve(server.Http(), "/u.html", "<body>新闻\xE9新闻</body>", "text/html; charset=utf-8");
  server.Start();
  std::string finalUrl;
  EXPECT_EQ(Fetch("/u.html", finalUrl), "<body>新闻\xEF\xBF\xBD新闻</body>\r\n");
}

struct NulCase {
  const char* name;
  std::string anchor; // with NUL bytes
  Anchor read;        // what the crawler takes from it
};

TEST_F(FetchCrawlPageTest, NulBytesAreDroppedFromTitlesAndAddresses) {
  using namespace std::string_literals;
  // Each case puts NUL bytes somewhere in an anchor. The only_nul case has an empty expected
  // anchor, because nothing is left to read once its NULs are dropped.
  const NulCase cases[] = {
      {"in_the_title", "<a href=\"/n/1.htm\">央行\0宣布降准</a>"s, {"/n/1.htm", "央行宣布降准"}},
      {"in_the_address", "<a href=\"/n/\0002.htm\">央行宣布降准</a>"s, {"/n/2.htm", "央行宣布降准"}},
      {"in_the_title_attribute",
       "<a href=\"/n/3.htm\" title=\"央行宣布降准\0全文\">央行宣布降准…</a>"s,
       {"/n/3.htm", "央行宣布降准全文"}},
      {"only_nul", "<a href=\"/n/4.htm\">\0\0</a>"s, {}},
  };
  std::string page = "<body>";
  for (const NulCase& c : cases)
    page += c.anchor;
  Serve(server.Http(), "/nul.htm", page + "</body>");
  server.Start();
  std::string finalUrl;
  const std::string text = Fetch("/nul.htm", finalUrl);
  // No NUL byte is left anywhere in the fetched text.
  EXPECT_EQ(text.find('\0'), std::string::npos);
  std::vector<Anchor> expected;
  for (const NulCase& c : cases)
    if (!c.read.link.empty()) expected.push_back({server.Url(c.read.link), c.read.title});
  EXPECT_EQ(ExtractAnchors(text, server.Url("/nul.htm")), expected);
}

} // namespace
} // namespace lanshan::collect

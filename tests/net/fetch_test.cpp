/*
 * Exercises the net fetch functions against LocalServer instances on loopback. Each test registers
 * its httplib routes, calls Start(), then calls FetchDirect, FetchRaw, FetchFallback or FetchPage
 * and checks the returned bytes or the text of the thrown FetchError. Across the tests,
 * FetchDirect returns body bytes untouched, FetchFallback decodes them to UTF-8, and FetchPage
 * also ends every line with CRLF and makes up to three attempts. Handlers run on the server's
 * threads, so state they record is an atomic or sits behind a mutex, and the test reads it only
 * after the fetch has returned. ProxyTest runs a second server as the proxy so it can check that
 * the origin is never reached.
 */
#include "core/net/fetch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "case_name.h"
#include "core/net/charset.h"
#include "local_server.h"

namespace lanshan::net {
namespace {

using testing::LocalServer;

// kNewsGbk is expected to decode to exactly kNewsUtf8, so decoding tests can compare output byte
// for byte against the UTF-8 constant.
const std::string kNewsUtf8 = "\xE6\x96\xB0\xE9\x97\xBB";
const std::string kNewsGbk = "\xD0\xC2\xCE\xC5";
// Passed wherever a request must go straight to the local server; every test using it reaches its
// routes directly.
const ProxySettings kNoProxy{};
// Short enough that a hanging server fails the test run quickly.
constexpr int kShortTimeoutMs = 300;

// Body and type are moved into the lambda, so they live as long as the route and not only as long
// as the caller's temporaries.
void Serve(httplib::Server& http, const std::string& path, std::string body, std::string contentType) {
  http.Get(path,
           [body = std::move(body), contentType = std::move(contentType)](
               const httplib::Request&, httplib::Response& res) { res.set_content(body, contentType); });
}

// The message of the FetchError the call throws; "no error" when it returns.
template <class Call> std::string ErrorOf(Call call) {
  // Only FetchError is caught; any other exception escapes and fails the test, which also checks
  // that failures use that type.
  try {
    call();
  } catch (const FetchError& e) {
    return e.what();
  }
  return "no error";
}

// Tests match on a fragment of the message, so the wording around the fragment can change without
// breaking them.
bool Mentions(const std::string& message, const std::string& part) {
  return message.find(part) != std::string::npos;
}

// Each test gets a fresh server on its own free port; the fixture's destruction stops it and joins
// its thread.
class FetchTest : public ::testing::Test {
protected:
  LocalServer server;
};

// Neither the charset label nor the bytes change the result: the GBK body comes back as GBK bytes,
// not converted.
TEST_F(FetchTest, DirectReturnsBodyBytesUnchanged) {
  Serve(server.Http(), "/utf8", "<p>" + kNewsUtf8 + "</p>", "text/html; charset=utf-8");
  Serve(server.Http(), "/gbk", "<p>" + kNewsGbk + "</p>", "text/html; charset=gbk");
  server.Start();
  EXPECT_EQ(FetchDirect(server.Url("/utf8"), 2000, kNoProxy), "<p>" + kNewsUtf8 + "</p>");
  EXPECT_EQ(FetchDirect(server.Url("/gbk"), 2000, kNoProxy), "<p>" + kNewsGbk + "</p>");
}

TEST_F(FetchTest, DirectSendsNoHeadersOfItsOwn) {
  // Starts true so the test also fails if the handler never ran.
  std::atomic<bool> sawExtra{true};
  server.Http().Get("/h", [&](const httplib::Request& req, httplib::Response& res) {
    sawExtra = req.has_header("User-Agent") || req.has_header("Cookie") || req.has_header("Referer") ||
               req.has_header("Accept-Encoding");
    res.set_content("ok", "text/plain");
  });
  server.Start();
  EXPECT_EQ(FetchDirect(server.Url("/h"), 2000, kNoProxy), "ok");
  EXPECT_FALSE(sawExtra);
}

// The caller's agent and headers are sent; a 304 answers a conditional
// request only when the caller takes it; the validators come back.
TEST_F(FetchTest, ValidatorsAgentAndNotModified) {
  std::mutex mutex;
  // One entry per request in arrival order; the mutex is needed because the handler writes from a
  // server thread.
  std::vector<std::string> seen; // agent|If-None-Match|If-Modified-Since
  server.Http().Get("/v", [&](const httplib::Request& req, httplib::Response& res) {
    {
      std::lock_guard lock(mutex);
      seen.push_back(req.get_header_value("User-Agent") + "|" + req.get_header_value("If-None-Match") + "|" +
                     req.get_header_value("If-Modified-Since"));
    }
    res.set_header("ETag", "\"v1\"");
    res.set_header("Last-Modified", "Tue, 10 Mar 2026 04:00:00 GMT");
    // Only a request carrying the exact ETag gets a 304, so the first, unconditional request gets
    // the 200 page.
    if (req.get_header_value("If-None-Match") == "\"v1\"") {
      res.status = 304;
      return;
    }
    res.set_content("page", "text/html");
  });
  server.Start();
  FetchOptions options;
  options.userAgent = "Agent/1.0";
  const FetchResponse first = FetchRaw(server.Url("/v"), options, kNoProxy);
  EXPECT_EQ(first.status, 200);
  EXPECT_EQ(first.body, "page");
  EXPECT_EQ(first.etag, "\"v1\"");
  EXPECT_EQ(first.lastModified, "Tue, 10 Mar 2026 04:00:00 GMT");

  // The caller's raw header lines are sent as given; without acceptNotModified a 304 is reported
  // as a FetchError whose message contains 304.
  options.headers = {"If-None-Match: " + first.etag, "If-Modified-Since: " + first.lastModified};
  EXPECT_TRUE(Mentions(ErrorOf([&] { FetchRaw(server.Url("/v"), options, kNoProxy); }), "304"));
  // With acceptNotModified set, a 304 is a normal result: status 304, empty body and the
  // validators still filled in.
  options.acceptNotModified = true;
  const FetchResponse again = FetchRaw(server.Url("/v"), options, kNoProxy);
  EXPECT_EQ(again.status, 304);
  EXPECT_EQ(again.body, "");
  EXPECT_EQ(again.etag, "\"v1\"");

  std::lock_guard lock(mutex);
  // Three requests: the first 200, the 304 that threw, and the 304 that was accepted; seen[2]
  // shows both conditional headers arrived unchanged.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], "Agent/1.0||");
  EXPECT_EQ(seen[2], "Agent/1.0|\"v1\"|Tue, 10 Mar 2026 04:00:00 GMT");
}

TEST_F(FetchTest, ErrorStatusFails) {
  server.Http().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
    res.status = 404;
    res.set_content("not here", "text/plain");
  });
  server.Start();
  // A 404 is an error even though the server sent a body.
  const std::string error = ErrorOf([&] { FetchDirect(server.Url("/missing"), 2000, kNoProxy); });
  EXPECT_TRUE(Mentions(error, "HTTP status 404")) << error;
  EXPECT_THROW(FetchFallback(server.Url("/missing"), kNoProxy), FetchError);
}

TEST_F(FetchTest, RedirectFollowedOnlyWhenAsked) {
  server.Http().Get("/old",
                    [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/new"); });
  Serve(server.Http(), "/new", "arrived", "text/plain");
  server.Start();
  // The overload with a bool decides whether to follow; the redirect is answered with status 302,
  // as the expected message shows.
  EXPECT_EQ(FetchDirect(server.Url("/old"), 2000, true, kNoProxy), "arrived");
  // An unfollowed redirect is a failed request, not an empty page.
  const std::string error = ErrorOf([&] { FetchDirect(server.Url("/old"), 2000, false, kNoProxy); });
  EXPECT_TRUE(Mentions(error, "HTTP status 302 (redirect not followed)")) << error;
  FetchOptions follow;
  follow.followRedirects = true;
  // finalUrl reports where the redirect chain ended, not the URL that was asked for.
  EXPECT_EQ(FetchRaw(server.Url("/old"), follow, kNoProxy).finalUrl, server.Url("/new"));
}

TEST_F(FetchTest, RedirectToAnotherSchemeRefused) {
  server.Http().Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("file:///etc/passwd");
  });
  server.Http().Get("/to-ftp", [](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("ftp://127.0.0.1/pub");
  });
  server.Start();
  // Redirect following is limited to http and https: a Location with any other scheme throws
  // instead of being fetched.
  EXPECT_THROW(FetchDirect(server.Url("/to-file"), 2000, true, kNoProxy), FetchError);
  EXPECT_THROW(FetchDirect(server.Url("/to-ftp"), 2000, true, kNoProxy), FetchError);
}

TEST(FetchSchemeTest, OnlyHttpAndHttpsAccepted) {
  // Each of these schemes is rejected with FetchError.
  for (const char* url :
       {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/", "dict://127.0.0.1/"})
    EXPECT_THROW(FetchDirect(url, 500, kNoProxy), FetchError) << url;
}

TEST(FetchRefusedTest, NoServerFails) {
  std::string url;
  {
    LocalServer gone; // bound, never started, then closed: nothing listens there
    url = gone.Url("/");
  }
  // A refused connection surfaces as FetchError, not as another exception type or an empty body.
  EXPECT_THROW(FetchDirect(url, 1000, kNoProxy), FetchError);
}

// Two stalls: one before any header is sent, one after the first 10 of 100 announced bytes; both
// must end in the timeout error.
TEST_F(FetchTest, StalledServerTimesOut) {
  server.Http().Get("/before-headers", [this](const httplib::Request&, httplib::Response& res) {
    // Returns only when the fixture's server is destroyed, so the test does not wait out the
    // handler before finishing.
    server.Stalled();
    res.set_content("late", "text/plain");
  });
  server.Http().Get("/mid-body", [this](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(100, "text/plain", [this](size_t offset, size_t, httplib::DataSink& sink) {
      if (offset == 0) {
        sink.write("0123456789", 10);
        return true;
      }
      server.Stalled();
      // Returning false after the stall ends the response with 90 bytes still owed.
      return false;
    });
  });
  server.Start();
  for (const char* path : {"/before-headers", "/mid-body"}) {
    const std::string error = ErrorOf([&] { FetchDirect(server.Url(path), kShortTimeoutMs, kNoProxy); });
    // The message carries the timeout in use, so 300 here is kShortTimeoutMs.
    EXPECT_TRUE(Mentions(error, "no data for 300 ms")) << path << ": " << error;
  }
}

TEST_F(FetchTest, ConnectionClosedMidBodyFails) {
  server.Http().Get("/cut", [](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(1000, "text/plain", [](size_t, size_t, httplib::DataSink& sink) {
      sink.write("only a part", 11);
      return false; // drops the connection with 989 bytes still owed
    });
  });
  server.Start();
  const std::string error = ErrorOf([&] { FetchDirect(server.Url("/cut"), 2000, kNoProxy); });
  // A body shorter than its announced length is an error, not a truncated success.
  EXPECT_TRUE(Mentions(error, "bytes remaining")) << error;
  EXPECT_THROW(FetchFallback(server.Url("/cut"), kNoProxy), FetchError);
}

// "/announced" sends a Content-Length one byte over the cap, while "/chunked" sends no length at
// all, so the cap must be enforced while reading as well as on the announced size.
TEST_F(FetchTest, BodyOverTheCapFails) {
  const std::string big(kMaxBodyBytes + 1, 'x');
  server.Http().Get("/announced", [&big](const httplib::Request&, httplib::Response& res) {
    res.set_content(big, "text/plain");
  });
  server.Http().Get("/chunked", [](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
      // offset grows by 1048576 per chunk: after 16 chunks it is 16777216, not over the cap, so a
      // 17th is sent and only at 17825792 does the provider finish.
      if (offset > kMaxBodyBytes) {
        sink.done();
        return true;
      }
      const std::string chunk(1 << 20, 'y');
      sink.write(chunk.data(), chunk.size());
      return true;
    });
  });
  server.Start();
  for (const char* path : {"/announced", "/chunked"}) {
    const std::string error = ErrorOf([&] { FetchDirect(server.Url(path), 5000, kNoProxy); });
    // FetchDirect uses the default cap, and the message names it as 16777216 bytes.
    EXPECT_TRUE(Mentions(error, "body larger than 16777216 bytes")) << path << ": " << error;
  }
}

// maxBodyBytes is inclusive: a 10-byte body passes a cap of 10 and fails a cap of 9, both with a
// known length and when chunked.
TEST_F(FetchTest, CapBoundary) {
  Serve(server.Http(), "/ten", "0123456789", "text/plain");
  server.Http().Get("/ten-chunked", [](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
      if (offset == 0)
        sink.write("0123456789", 10);
      else
        sink.done();
      return true;
    });
  });
  server.Start();
  for (const char* path : {"/ten", "/ten-chunked"}) {
    FetchOptions o;
    o.timeoutMs = 2000;
    o.maxBodyBytes = 10;
    EXPECT_EQ(FetchRaw(server.Url(path), o, kNoProxy).body, "0123456789") << path;
    o.maxBodyBytes = 9;
    EXPECT_THROW(FetchRaw(server.Url(path), o, kNoProxy), FetchError) << path;
  }
}

struct FallbackCase {
  const char* name;
  std::string contentType;
  std::string body;
  std::string expected;
};

class FetchFallbackTest : public ::testing::TestWithParam<FallbackCase> {};

TEST_P(FetchFallbackTest, DecodesByTheResponseCharset) {
  LocalServer server;
  Serve(server.Http(), "/p", GetParam().body, GetParam().contentType);
  server.Start();
  EXPECT_EQ(FetchFallback(server.Url("/p"), kNoProxy), GetParam().expected);
}

// Mislabelled cases, in both directions, expect the decoding to follow the body bytes rather than
// the label; a body with no charset label is decoded too; big5 and ISO-8859-1 show that labels
// other than GBK are honoured.
INSTANTIATE_TEST_SUITE_P(
    Table, FetchFallbackTest,
    ::testing::Values(
        FallbackCase{"utf8", "text/html; charset=utf-8", "<b>" + kNewsUtf8 + "</b>\n",
                     "<b>" + kNewsUtf8 + "</b>\n"},
        FallbackCase{"gbk", "text/html; charset=GBK", "<b>" + kNewsGbk + "</b>", "<b>" + kNewsUtf8 + "</b>"},
        FallbackCase{"no_charset_gbk", "text/html", kNewsGbk, kNewsUtf8},
        FallbackCase{"no_charset_utf8", "text/html", kNewsUtf8, kNewsUtf8},
        FallbackCase{"labelled_utf8_but_gbk", "text/html; charset=utf-8", kNewsGbk, kNewsUtf8},
        FallbackCase{"labelled_gbk_but_utf8", "text/html; charset=gb2312", kNewsUtf8, kNewsUtf8},
        FallbackCase{"big5", "text/html; charset=big5", "\xB7\x73\xBB\x44", "\xE6\x96\xB0\xE8\x81\x9E"},
        FallbackCase{"latin1", "text/plain; charset=ISO-8859-1", "caf\xE9", "caf\xC3\xA9"}),
    testing::CaseName());

// FetchFallback follows the redirect by itself and decodes the final response using its charset.
TEST_F(FetchTest, FallbackFollowsRedirects) {
  server.Http().Get("/old",
                    [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/new"); });
  Serve(server.Http(), "/new", kNewsGbk, "text/html; charset=gbk");
  server.Start();
  EXPECT_EQ(FetchFallback(server.Url("/old"), kNoProxy), kNewsUtf8);
}

struct PageCase {
  const char* name;
  std::string contentType;
  std::string body;
  std::string expected;
};

class FetchPageTest : public ::testing::TestWithParam<PageCase> {};

TEST_P(FetchPageTest, DecodesAndEndsLinesWithCrLf) {
  LocalServer server;
  Serve(server.Http(), "/p", GetParam().body, GetParam().contentType);
  server.Start();
  EXPECT_EQ(FetchPage(server.Url("/p"), kNoProxy), GetParam().expected);
}

// Every LF, CR or CRLF becomes CRLF and a last line without a break gets one; an empty body stays
// empty, with no CRLF added.
INSTANTIATE_TEST_SUITE_P(
    Table, FetchPageTest,
    ::testing::Values(
        PageCase{"lf", "text/html", "a\nb", "a\r\nb\r\n"},
        PageCase{"cr", "text/html", "a\rb\r", "a\r\nb\r\n"},
        PageCase{"crlf", "text/html", "a\r\nb\r\n", "a\r\nb\r\n"},
        PageCase{"no_final_break", "text/html", "abc", "abc\r\n"}, PageCase{"empty", "text/html", "", ""},
        PageCase{"utf8", "text/html; charset=utf-8", kNewsUtf8 + "\n", kNewsUtf8 + "\r\n"},
        PageCase{"gbk", "text/html; charset=gbk", kNewsGbk + "\n", kNewsUtf8 + "\r\n"},
        // The raw body decides, whatever the header says.
        PageCase{"labelled_utf8_but_gbk", "text/html; charset=utf-8", kNewsGbk, kNewsUtf8 + "\r\n"},
        PageCase{"labelled_gbk_but_utf8", "text/html; charset=gbk", kNewsUtf8, kNewsUtf8 + "\r\n"}),
    testing::CaseName());

// Every byte value from 255 down to 0. Whatever encoding the decoder settles on, FetchPage must
// not throw and must return non-empty, valid UTF-8 that ends in CRLF.
TEST_F(FetchTest, PageOfBinaryBodyGivesSomeText) {
  std::string binary;
  for (int b = 255; b >= 0; --b)
    binary.push_back(static_cast<char>(b));
  Serve(server.Http(), "/bin", binary, "application/octet-stream");
  server.Start();
  std::string text;
  ASSERT_NO_THROW(text = FetchPage(server.Url("/bin"), kNoProxy));
  EXPECT_FALSE(text.empty());
  EXPECT_TRUE(IsValidUtf8(text));
  EXPECT_TRUE(text.ends_with("\r\n"));
}

TEST_F(FetchTest, PageFollowsRedirects) {
  server.Http().Get("/old",
                    [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/new"); });
  Serve(server.Http(), "/new", "moved here", "text/plain");
  server.Start();
  // The redirect is followed and the final text still gets its closing CRLF.
  EXPECT_EQ(FetchPage(server.Url("/old"), kNoProxy), "moved here\r\n");
}

// A path that fails its first `failures` requests and then answers.
void ServeAfterFailures(LocalServer& server, std::atomic<int>& requests, int failures) {
  server.Http().Get("/flaky", [&requests, failures](const httplib::Request&, httplib::Response& res) {
    // The counter counts failed requests too, and the answer text carries the number of the
    // request that succeeded, so a test can tell which attempt answered.
    if (++requests <= failures) {
      res.status = 500;
      return;
    }
    res.set_content("answer " + std::to_string(requests.load()), "text/plain");
  });
}

TEST_F(FetchTest, PageTriesDirectRequestAfterAFailedFirstOne) {
  std::atomic<int> requests{0};
  ServeAfterFailures(server, requests, 1);
  server.Start();
  // One 500 and then an answer: the second request succeeds and no third is made.
  EXPECT_EQ(FetchPage(server.Url("/flaky"), kNoProxy), "answer 2\r\n");
  EXPECT_EQ(requests, 2);
}

TEST_F(FetchTest, PageAsksOnceMoreWhenTheDirectRequestFails) {
  std::atomic<int> requests{0};
  ServeAfterFailures(server, requests, 2);
  server.Start();
  // Two failures are still recovered: the third request answers.
  EXPECT_EQ(FetchPage(server.Url("/flaky"), kNoProxy), "answer 3\r\n");
  EXPECT_EQ(requests, 3);
}

TEST_F(FetchTest, PageFailsWhenEveryAttemptFails) {
  std::atomic<int> requests{0};
  ServeAfterFailures(server, requests, 1000);
  server.Start();
  EXPECT_THROW(FetchPage(server.Url("/flaky"), kNoProxy), FetchError);
  // Three requests and no more, then FetchPage throws.
  EXPECT_EQ(requests, 3);
}

TEST_F(FetchTest, PageWithEmptyFirstAnswerAsksDirectly) {
  std::atomic<int> requests{0};
  server.Http().Get("/late", [&requests](const httplib::Request&, httplib::Response& res) {
    // An empty 200 body counts as a failed first answer: FetchPage asks again instead of returning
    // an empty page.
    res.set_content(++requests == 1 ? "" : "second", "text/plain");
  });
  server.Start();
  EXPECT_EQ(FetchPage(server.Url("/late"), kNoProxy), "second\r\n");
  EXPECT_EQ(requests, 2);
}

TEST_F(FetchTest, ThreadsFetchAtTheSameTime) {
  Serve(server.Http(), "/gbk", kNewsGbk, "text/html; charset=gbk");
  server.Start();
  constexpr int kThreads = 4;
  constexpr int kRounds = 5;
  std::atomic<int> good{0};
  {
    // The jthreads join at the end of this block, so good is final before it is checked.
    std::vector<std::jthread> threads;
    for (int i = 0; i < kThreads; ++i)
      threads.emplace_back([&] {
        for (int round = 0; round < kRounds; ++round) {
          if (FetchDirect(server.Url("/gbk"), 5000, kNoProxy) == kNewsGbk) ++good;
          if (FetchPage(server.Url("/gbk"), kNoProxy) == kNewsUtf8 + "\r\n") ++good;
        }
      });
  }
  // Two successes per round: 2 * 4 * 5 = 40 when every fetch on every thread returned the expected
  // bytes.
  EXPECT_EQ(good, 2 * kThreads * kRounds);
}

// The proxy is a second local server: it sees the absolute-form target and
// answers itself, so the origin must never be reached.
class ProxyTest : public ::testing::Test {
protected:
  void SetUp() override {
    // ".*" matches every path, so any request that reaches the origin is counted.
    origin.Http().Get(".*", [this](const httplib::Request&, httplib::Response& res) {
      ++originHits;
      res.set_content("origin", "text/plain");
    });
    proxy.Http().Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex);
      proxiedTargets.push_back(req.target);
      res.set_content("via proxy " + kNewsGbk, "text/html; charset=gbk");
    });
    origin.Start();
    proxy.Start();
    settings.enabled = true;
    settings.host = "127.0.0.1";
    // The proxy listens on its own free port on loopback; enabled, host and port are all that the
    // tests set.
    settings.port = proxy.Port();
  }

  // Returns a copy taken under the lock, since proxy handlers may still append from their threads.
  std::vector<std::string> Targets() {
    std::lock_guard lock(mutex);
    return proxiedTargets;
  }

  // Declared before the servers so they outlive every handler.
  std::atomic<int> originHits{0};
  std::mutex mutex;
  std::vector<std::string> proxiedTargets;
  LocalServer origin;
  LocalServer proxy;
  ProxySettings settings;
};

TEST_F(ProxyTest, EveryFetchGoesThroughTheProxy) {
  const std::string url = origin.Url("/path?q=%2c");
  // Through the proxy, FetchDirect still returns raw GBK bytes, while FetchFallback and FetchPage
  // decode them.
  EXPECT_EQ(FetchDirect(url, 2000, settings), "via proxy " + kNewsGbk);
  EXPECT_EQ(FetchFallback(url, settings), "via proxy " + kNewsUtf8);
  EXPECT_EQ(FetchPage(url, settings), "via proxy " + kNewsUtf8 + "\r\n");
  // The proxy sees each full URL as the request target, with the lowercase %2c escape unchanged,
  // once per call.
  EXPECT_EQ(Targets(), (std::vector<std::string>{url, url, url}));
  EXPECT_EQ(originHits, 0);
}

TEST_F(ProxyTest, DisabledProxyIsNotUsed) {
  // Host and port are still set; only enabled decides whether the proxy is used.
  settings.enabled = false;
  EXPECT_EQ(FetchDirect(origin.Url("/x"), 2000, settings), "origin");
  EXPECT_TRUE(Targets().empty());
  EXPECT_EQ(originHits, 1);
}

TEST_F(ProxyTest, UnusableProxySettingFails) {
  ProxySettings noHost{true, "", 8080};
  ProxySettings badPort{true, "127.0.0.1", 0};
  // An enabled proxy with an empty host, or with port 0, throws rather than falling back to a
  // direct request, so the origin is never hit.
  EXPECT_THROW(FetchDirect(origin.Url("/x"), 2000, noHost), FetchError);
  EXPECT_THROW(FetchDirect(origin.Url("/x"), 2000, badPort), FetchError);
  EXPECT_EQ(originHits, 0);
}

} // namespace
} // namespace lanshan::net

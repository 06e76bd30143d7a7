// Requests that run out of time, and requests refused an address.
#include "core/net/address_class.h"
#include "core/net/fetch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "case_name.h"
#include "local_server.h"
#include "trickle_server.h"

namespace lanshan::net {
namespace {

using testing::LocalServer;

const ProxySettings kNoProxy{};

struct LimitCase {
  const char* name;
  int totalMs;
  long lowSpeedBytes;
  long lowSpeedSeconds;
};

class TrickleTest : public ::testing::TestWithParam<LimitCase> {};

// Each limit alone ends a transfer that never stalls long enough for the wait time-out.
TEST_P(TrickleTest, EndsAsATimeOut) {
  LocalServer server;
  std::atomic<int> hits{0};
  testing::ServeTrickle(server.Http(), "/slow", hits);
  server.Start();
  FetchOptions options;
  options.timeoutMs = 5000;
  options.totalMs = GetParam().totalMs;
  options.lowSpeedBytes = GetParam().lowSpeedBytes;
  options.lowSpeedSeconds = GetParam().lowSpeedSeconds;
  EXPECT_THROW(FetchRaw(server.Url("/slow"), options, kNoProxy), FetchTimedOut);
  testing::WaitForHits(hits, 1);
  EXPECT_EQ(hits.load(), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, TrickleTest,
                         ::testing::Values(LimitCase{"total_time", 300, 0, 0},
                                           LimitCase{"low_speed", 0, 1000, 1}),
                         testing::CaseName());

struct AddressCase {
  const char* name;
  const char* ip;
  bool local;
};

class IsLocalAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(IsLocalAddressTest, Judges) {
  EXPECT_EQ(IsLocalAddress(GetParam().ip), GetParam().local);
}

INSTANTIATE_TEST_SUITE_P(
    Table, IsLocalAddressTest,
    ::testing::Values(
        AddressCase{"loopback", "127.0.0.1", true}, AddressCase{"loopback_other", "127.9.9.9", true},
        AddressCase{"ten", "10.1.2.3", true}, AddressCase{"private_172", "172.16.0.1", true},
        AddressCase{"public_172", "172.32.0.1", false}, AddressCase{"router", "192.168.1.1", true},
        AddressCase{"link_local", "169.254.169.254", true}, AddressCase{"shared_nat", "100.64.0.1", true},
        AddressCase{"unspecified", "0.0.0.0", true}, AddressCase{"broadcast", "255.255.255.255", true},
        AddressCase{"public", "8.8.8.8", false}, AddressCase{"public_cn", "220.181.38.148", false},
        AddressCase{"v6_loopback", "::1", true}, AddressCase{"v6_unspecified", "::", true},
        AddressCase{"v6_unique_local", "fd00::1", true}, AddressCase{"v6_link_local", "fe80::1", true},
        AddressCase{"v6_mapped_private", "::ffff:192.168.0.1", true},
        AddressCase{"v6_mapped_public", "::ffff:8.8.8.8", false},
        AddressCase{"v6_public", "2001:4860:4860::8888", false},
        AddressCase{"not_an_address", "example.com", true}, AddressCase{"empty", "", true}),
    testing::CaseName());

TEST(HostOf, TakesTheHostAlone) {
  EXPECT_EQ(HostOf("http://user@news.example.com:8080/a?b#c"), "news.example.com");
  EXPECT_EQ(HostOf("http://[::1]:80/"), "::1");
  EXPECT_EQ(HostOf("not a url"), "");
}

// 127.0.0.2 plays a public address, 127.0.0.1 a private one.
bool OnlySecondLoopback(std::string_view ip) {
  return ip == "127.0.0.2";
}

class RefusedAddressTest : public ::testing::Test {
protected:
  RefusedAddressTest() : publicServer("127.0.0.2") {
    privateServer.Http().Get("/admin", [this](const httplib::Request&, httplib::Response& res) {
      ++privateHits;
      res.set_content("deleted", "text/plain");
    });
    publicServer.Http().Get("/page", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("public", "text/plain");
    });
    publicServer.Http().Get("/to-admin", [this](const httplib::Request&, httplib::Response& res) {
      res.set_redirect(privateServer.Url("/admin"));
    });
    privateServer.Start();
    publicServer.Start();
  }
  FetchResponse Fetch(const std::string& url) {
    FetchOptions options;
    options.followRedirects = true;
    options.allowAddress = OnlySecondLoopback;
    return FetchRaw(url, options, kNoProxy);
  }

  LocalServer privateServer;
  LocalServer publicServer;
  std::atomic<int> privateHits{0};
};

TEST_F(RefusedAddressTest, AnAllowedAddressIsAsked) {
  EXPECT_EQ(Fetch(publicServer.Url("/page")).body, "public");
}

TEST_F(RefusedAddressTest, ARefusedAddressIsNeverAsked) {
  EXPECT_THROW(Fetch(privateServer.Url("/admin")), FetchRefused);
  EXPECT_EQ(privateHits.load(), 0);
}

TEST_F(RefusedAddressTest, ARedirectToARefusedAddressIsNotFollowed) {
  EXPECT_THROW(Fetch(publicServer.Url("/to-admin")), FetchRefused);
  EXPECT_EQ(privateHits.load(), 0);
}

TEST_F(RefusedAddressTest, ANameIsJudgedByWhatItResolvesTo) {
  const std::string byName = "http://localhost:" + std::to_string(privateServer.Port()) + "/admin";
  EXPECT_THROW(Fetch(byName), FetchRefused);
  EXPECT_EQ(privateHits.load(), 0);
}

TEST_F(RefusedAddressTest, BehindAProxyAddressesAreJudgedBeforeAsking) {
  LocalServer proxyServer("127.0.0.2");
  std::atomic<int> proxyHits{0};
  proxyServer.Http().Get(".*", [&](const httplib::Request&, httplib::Response& res) {
    ++proxyHits;
    res.set_content("via proxy", "text/plain");
  });
  proxyServer.Start();
  const ProxySettings proxy{true, "127.0.0.2", proxyServer.Port()};
  FetchOptions options;
  options.followRedirects = true;
  options.allowAddress = OnlySecondLoopback;
  const std::string byName = "http://localhost:" + std::to_string(privateServer.Port()) + "/admin";
  for (const std::string& url : {privateServer.Url("/admin"), byName})
    EXPECT_THROW(FetchRaw(url, options, proxy), FetchRefused) << url;
  EXPECT_EQ(proxyHits.load(), 0);
  EXPECT_EQ(FetchRaw(publicServer.Url("/page"), options, proxy).body, "via proxy");
}

} // namespace
} // namespace lanshan::net

#include "core/collect/crawl_fetch.h"

#include "core/net/fetch.h"
#include "net/local_server.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace lanshan::collect {
namespace {

using net::testing::LocalServer;

const net::ProxySettings kNoProxy{};

void Serve(httplib::Server& http, const std::string& path, std::string body,
           std::string contentType = "text/html") {
  http.Get(path,
           [body = std::move(body), contentType = std::move(contentType)](
               const httplib::Request&, httplib::Response& res) { res.set_content(body, contentType); });
}

class FetchCrawlPageTest : public ::testing::Test {
protected:
  std::string Fetch(const std::string& path, std::string& finalUrl) {
    finalUrl = server.Url(path);
    return FetchCrawlPage(server.Url(path), finalUrl, kNoProxy);
  }

  LocalServer server;
};

TEST_F(FetchCrawlPageTest, CutsTheHeadAndNormalisesLineBreaks) {
  Serve(server.Http(), "/p.html", "<html><head><title>t</title></head>\n<body>\r新闻\n</body>");
  server.Start();
  std::string finalUrl;
  EXPECT_EQ(Fetch("/p.html", finalUrl), "<body>\r\n新闻\r\n</body>\r\n");
  EXPECT_EQ(finalUrl, server.Url("/p.html"));
}

TEST_F(FetchCrawlPageTest, GbkPageArrivesAsUtf8) {
  Serve(server.Http(), "/gbk.html", "<body>\xD0\xC2\xCE\xC5</body>");
  server.Start();
  std::string finalUrl;
  EXPECT_EQ(Fetch("/gbk.html", finalUrl), "<body>新闻</body>\r\n");
}

TEST_F(FetchCrawlPageTest, FollowsARelativeScriptRedirect) {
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
  Serve(server.Http(), "/s.html", "<body><script>location = \"x.html\"</script></body>");
  server.Start();
  std::string finalUrl;
  EXPECT_EQ(Fetch("/s.html", finalUrl), "<body><script>location = \"x.html\"</script></body>\r\n");
}

TEST_F(FetchCrawlPageTest, LongPagesAreNotRedirectStubs) {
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
  EXPECT_EQ(finalUrl, server.Url("/stub"));
}

TEST_F(FetchCrawlPageTest, EmptyRedirectTargetFallsBackToTheDirectRequest) {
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
  server.Http().Get("/gone", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
  server.Start();
  std::string finalUrl;
  EXPECT_THROW(Fetch("/gone", finalUrl), net::FetchError);
}

} // namespace
} // namespace lanshan::collect

// What the crawlers may ask for in a pass: a public source's pages never
// reach this machine or a private network, and a pass asks for no more pages
// than its budget.
#include "core/collect/order_thread.h"
#include "core/collect/web_thread.h"
#include "core/net/address_class.h"

#include "web_thread_support.h"

#include <gtest/gtest.h>

#include <string>

namespace lanshan::collect {
namespace {

using namespace testing::pass_suite;
using testing::ArticlePage;
using testing::FixtureSite;
using testing::WebEvents;

// 127.0.0.2 plays a public address; the rest of loopback stays local.
bool TestIsLocal(std::string_view ip) {
  return ip != "127.0.0.2" && net::IsLocalAddress(ip);
}

class CrawlReachTest : public ::testing::Test {
protected:
  // The public index reaches the private site in four ways: an iframe, a direct link, a redirect
  // through go.htm, and a link using the name localhost. Its only allowed article is a1.htm.
  CrawlReachTest() : publicSite("127.0.0.2") {
    settings_.Publish(testing::WebSettings());
    const std::string admin = privateSite.Url("/admin/delete.htm");
    const std::string byName = "http://localhost:" + std::to_string(privateSite.Port()) + "/admin/named.htm";
    privateSite.Page("/admin/delete.htm", ArticlePage("2026-03-10 08:00"));
    privateSite.Page("/admin/named.htm", ArticlePage("2026-03-10 08:00"));
    privateSite.Page("/admin/frame.htm", "<body><a href=\"x.htm\">降准内部框架里的链接</a></body>");
    publicSite.Redirect("/go.htm", admin);
    publicSite.Page("/a1.htm", ArticlePage("2026-03-10 09:00"));
    publicSite.Page("/index.htm", "<body><iframe src=\"" + privateSite.Url("/admin/frame.htm") +
                                      "\"></iframe>"
                                      "<a href=\"a1.htm\">央行宣布降准消息公布</a>"
                                      "<a href=\"" +
                                      admin +
                                      "\">降准内部管理删除页面</a>"
                                      "<a href=\"go.htm\">降准跳转到管理页面</a>"
                                      "<a href=\"" +
                                      byName + "\">降准名字指向本机页面</a></body>");
  }

  CollectorContext Context() {
    // No service hosts are given; the crawls read only the fixture sites.
    return CollectorContext{folder.Db(), settings_, events, {}, std::stop_token()};
  }

  FixtureSite privateSite;
  FixtureSite publicSite;
  NewsFolder folder;
  settings::SettingsStore settings_;
  WebEvents events;
};

TEST_F(CrawlReachTest, WebsiteOnAPublicAddressNeverReachesLocalOnes) {
  folder.AddKeyword("降准");
  testing::AddWebsite(folder.Db(), "公网站", publicSite.Url("/index.htm"), kQuickMode);
  WebCrawlOptions options = testing::FixedTime();
  // The injected check makes the public site's address count as public for this pass.
  options.rules.isLocal = TestIsLocal;
  CollectorContext ctx = Context();
  EXPECT_EQ(RunWebPass(ctx, options), PassResult::Worked);
  // Not one request reached the private site, whichever route the index offered.
  EXPECT_EQ(privateSite.Requests(), std::vector<std::string>{});
  EXPECT_EQ(publicSite.Count("/a1.htm"), 1);
  // A refused redirect is not asked again.
  EXPECT_EQ(publicSite.Count("/go.htm"), 1);
  // Only a1.htm was stored; none of the refused pages added rows.
  EXPECT_EQ(folder.Db().QueryInt("SELECT count(*) FROM newstab"), 1);
}

TEST_F(CrawlReachTest, SubscribedPageOnAPublicAddressNeverReachesLocalOnes) {
  settings::Settings s = *settings_.Current();
  s.OrderCjfs = kQuickCollect;
  settings_.Publish(s);
  // OrderTop is inserted first so that LastInsertId gives the topic id the page row needs.
  folder.Db().Execute("INSERT INTO OrderTop (TopName, iord) VALUES ('财经', 2)");
  folder.Db().Execute("INSERT INTO OrderPage (webname, website, topid) VALUES (?, ?, ?)", "公网页",
                      publicSite.Url("/index.htm"), folder.Db().LastInsertId());
  CrawlRules rules;
  rules.isLocal = TestIsLocal;
  CollectorContext ctx = Context();
  // Subscribed pages pass through the same address check when it is given in the rules.
  EXPECT_EQ(RunOrderPass(
                ctx, [] { return At(12, 0, 0); }, rules),
            PassResult::Worked);
  EXPECT_EQ(privateSite.Requests(), std::vector<std::string>{});
  EXPECT_EQ(publicSite.Count("/a1.htm"), 1);
}

TEST_F(CrawlReachTest, WebsiteOnALocalAddressMayReachLocalOnes) {
  folder.AddKeyword("降准");
  // The source itself is on a local address, so its links to local pages are allowed.
  privateSite.Page("/index.htm", "<body><a href=\"admin/delete.htm\">降准内部管理删除页面</a></body>");
  testing::AddWebsite(folder.Db(), "内网站", privateSite.Url("/index.htm"), kQuickMode);
  WebCrawlOptions options = testing::FixedTime();
  options.rules.isLocal = TestIsLocal;
  CollectorContext ctx = Context();
  EXPECT_EQ(RunWebPass(ctx, options), PassResult::Worked);
  EXPECT_EQ(privateSite.Count("/admin/delete.htm"), 1);
}

TEST_F(CrawlReachTest, APassAsksForNoMorePagesThanItsBudget) {
  folder.AddKeyword("降准");
  std::string index = "<body>";
  for (int i = 1; i <= 4; ++i) {
    const std::string path = "/b/a" + std::to_string(i) + ".htm";
    privateSite.Page(path, ArticlePage("2026-03-10 09:00"));
    index += "<a href=\"a" + std::to_string(i) + ".htm\">降准消息第" + std::to_string(i) + "篇文章</a>";
  }
  privateSite.Page("/b/index.htm", index + "</body>");
  const auto first = testing::AddWebsite(folder.Db(), "甲站", privateSite.Url("/b/index.htm"), kQuickMode);
  const auto second = testing::AddWebsite(folder.Db(), "乙站", privateSite.Url("/b/a1.htm"), kQuickMode);
  WebCrawlOptions options = testing::FixedTime();
  // A budget of three requests is smaller than the pages the two websites link to.
  options.fetchBudget = 3;
  CollectorContext ctx = Context();
  RunWebPass(ctx, options);
  // The pass stopped at exactly three requests.
  EXPECT_EQ(ctx.counts.asked, 3);
  EXPECT_TRUE(events.HasLine("本轮采集已请求3个页面，达到上限，其余网站留待下一轮 12:00:00"));
  // The website that spent the budget waits its turn; the one never reached goes first next pass.
  EXPECT_EQ(folder.Db().QueryText("SELECT cjdt FROM websource WHERE id=?", first), "2026-03-10 12:00:00");
  EXPECT_EQ(folder.Db().QueryText("SELECT cjdt FROM websource WHERE id=?", second), "");
}

} // namespace
} // namespace lanshan::collect

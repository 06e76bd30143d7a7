// lanshan-cli collect --line orderthread as a child process against a local
// subscribed page: each pass tells its counts, and a second pass stores
// nothing again.
#include "fixture_services.h"
#include "subscription_site.h"
#include "support/cli_child.h"

#include <gtest/gtest.h>

namespace lanshan::collect {
namespace {

using testing::NewsFolder;
using testing::SubscriptionSite;

using ::lanshan::testing::RunCli;

// Runs the CLI in a child process for two passes over one subscribed list page. The third link's
// one-character title falls below the weight rule, so two items are stored and pass 2 finds both
// already known.
TEST(OrderCliTest, TwoPassesStoreEachLinkOnce) {
  SubscriptionSite site;
  NewsFolder folder;
  folder.Db().Execute("UPDATE sysset SET days=3, OrderCjfs=?, crawlgap=0", "极速采集");
  folder.Db().Execute("INSERT INTO OrderTop (TopName, iord) VALUES (?, 2)", "财经");
  const auto top = folder.Db().LastInsertId();
  folder.Db().Execute("INSERT INTO OrderPage (webname, website, topid) VALUES (?, ?, ?)", "要闻",
                      site.Url("/list.html"), top);
  site.Page("/list.html", testing::ListPage({{"/a/1.html", "第一条订阅新闻标题"},
                                             {"/a/2.html", "第二条订阅新闻标题"},
                                             {"/a/3.html", "短"}}));
  const auto outcome =
      RunCli({"collect", folder.Path(), "--line", "orderthread", "--passes", "2"}, folder.Path());
  EXPECT_EQ(outcome.exitCode, 0) << outcome.errors;
  // Each pass reports one newline-ended line on the child's error stream.
  EXPECT_NE(outcome.errors.find("pass 1: worked (asked 1, answered 1, stored 2)\n"), std::string::npos)
      << outcome.errors;
  EXPECT_NE(outcome.errors.find("pass 2: worked (asked 1, answered 1, stored 0)\n"), std::string::npos)
      << outcome.errors;
  auto db = folder.Open();
  // zt=0 marks unread rows, and a non-empty cjdt shows the page was stamped after its crawl.
  EXPECT_EQ(db->QueryInt("SELECT count(*) FROM blogstab WHERE zt=0"), 2);
  EXPECT_NE(db->QueryText("SELECT cjdt FROM OrderPage"), "");
}

// With no OrderPage rows the first pass has nothing to do and the run ends there, although three
// passes were asked for.
TEST(OrderCliTest, NoSubscribedPageEndsAfterOnePass) {
  NewsFolder folder;
  const auto outcome =
      RunCli({"collect", folder.Path(), "--line", "orderthread", "--passes", "3"}, folder.Path());
  EXPECT_EQ(outcome.exitCode, 0) << outcome.errors;
  EXPECT_EQ(outcome.errors, "pass 1: nothing to do (asked 0, answered 0, stored 0)\n");
}

} // namespace
} // namespace lanshan::collect

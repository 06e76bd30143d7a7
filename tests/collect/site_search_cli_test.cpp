// lanshan-cli collect --line userdefinethread as a child process against the
// fake 360 News service: each pass tells its counts, and a second pass stores
// nothing again.
#include "core/text/date_time.h"
#include "fixture_services.h"
#include "site_search_pages.h"
#include "support/cli_child.h"

#include <gtest/gtest.h>

#include <fstream>

namespace lanshan::collect {
namespace {

using testing::FixtureServices;
using testing::NewsFolder;

using ::lanshan::testing::RunCli;

// One website and one keyword make a single pair, so each pass asks pages 1 and 2. The settings
// row gets days 3 and simnum 98, an empty multiKey, and match-mode text in wbuser and wbpwd.
TEST(SiteSearchCliTest, TwoPassesStoreEachItemOnce) {
  FixtureServices web;
  NewsFolder folder;
  folder.Db().Execute("UPDATE sysset SET days=3, simnum=98, multiKey=?, wbuser=?, wbpwd=?", "", "模糊匹配",
                      "全文匹配");
  folder.Db().Execute("INSERT INTO websource (webname, website, newstype, idepth) VALUES (?, ?, ?, ?)",
                      "甲网", "http://www.jia.com/", "新闻", 0);
  folder.AddKeyword("甲醇");
  // news.ini points the news360 host at the fixture service, so the child process queries it
  // instead of the public site.
  std::ofstream(folder.Path() + "news.ini") << "[hosts]\nnews360=" << web.Url("/360") << "\n";
  // Entries dated one hour before now fall inside the three-day window, so all six qualify in pass
  // 1.
  const std::string recent = text::FormatDateTime(std::chrono::system_clock::now() - std::chrono::hours(1));
  // Two pages of three entries give the six rows stored by pass 1. Pass 2 meets the same six links
  // and stores none.
  for (int page = 1; page <= 2; ++page) {
    std::vector<testing::SiteEntry> entries;
    for (int j = 0; j < 3; ++j) {
      const std::string id = std::to_string(page) + "-" + std::to_string(j);
      entries.push_back({web.Url("/a/" + id + ".html"), "<em>甲醇</em>第" + id + "号行情快讯全文", recent});
    }
    web.Set("360", page, testing::SitePage(entries));
  }
  const auto outcome =
      RunCli({"collect", folder.Path(), "--line", "userdefinethread", "--passes", "2"}, folder.Path());
  EXPECT_EQ(outcome.exitCode, 0) << outcome.errors;
  EXPECT_NE(outcome.errors.find("pass 1: worked (asked 2, answered 2, stored 6)\n"), std::string::npos)
      << outcome.errors;
  EXPECT_NE(outcome.errors.find("pass 2: worked (asked 2, answered 2, stored 0)\n"), std::string::npos)
      << outcome.errors;
  auto db = folder.Open();
  EXPECT_EQ(db->QueryInt("SELECT count(*) FROM newstab WHERE userdefine=1 AND source='甲网'"), 6);
  EXPECT_EQ(web.Requests("360")[0].params.at("q"), "\"甲醇\" site:(jia.com)");
}

// A folder path that cannot be opened must end the child with exit code 1 and leave some text on
// its error stream.
TEST(SiteSearchCliTest, AFolderThatCannotBeOpenedExitsWithOne) {
  NewsFolder scratch;
  const auto outcome =
      RunCli({"collect", "/nonexistent/lanshan-folder/", "--line", "userdefinethread"}, scratch.Path());
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_FALSE(outcome.errors.empty());
}

} // namespace
} // namespace lanshan::collect

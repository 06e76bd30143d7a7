// lanshan-cli collect --line webthread as a child process against a fixture
// site: the terminal is the info-source monitor, each pass tells its counts,
// and a second pass stores nothing again.
#include "core/text/date_time.h"
#include "fixture_services.h"
#include "fixture_site.h"
#include "support/cli_child.h"

#include <gtest/gtest.h>

namespace lanshan::collect {
namespace {

using testing::FixtureSite;
using testing::NewsFolder;

using ::lanshan::testing::RunCli;

TEST(WebCrawlerCliTest, TwoPassesStoreEachArticleOnce) {
  FixtureSite site;
  NewsFolder folder;
  // The settings are written straight into sysset for the child process to read. crawlgap=0 keeps
  // the second pass from holding the website off.
  folder.Db().Execute("UPDATE sysset SET days=3, simnum=75, multiKey=?, wbuser=?, wbpwd=?, crawlgap=0",
                      "只采集一次", "模糊匹配", "标题匹配");
  folder.Db().Execute("INSERT INTO websource (webname, website, newstype, idepth) VALUES (?, ?, ?, ?)",
                      "甲站", site.Url("/s/index.htm"), "新闻", 1);
  folder.AddKeyword("降准");
  site.Page("/s/index.htm",
            "<body><a href=\"a1.htm\">央行宣布全面降准</a><a href=\"a2.htm\">降准之后楼市怎么走</a>"
            "<a href=\"a3.htm\">今日天气晴朗无风</a></body>");
  // The child uses the real clock, not FixedTime, so the articles carry today's real date to stay
  // inside the three-day window.
  const std::string today = text::FormatDate(text::ToLocalDateTime(std::chrono::system_clock::now()));
  for (const char* path : {"/s/a1.htm", "/s/a2.htm", "/s/a3.htm"})
    site.Page(path, testing::ArticlePage(today));

  // Each pass asks for 4 pages: the start page and all three articles. Pass 1 stores 2 because the
  // a3 title lacks the keyword. Pass 2 stores 0 because both articles are already in newstab.
  const auto outcome =
      RunCli({"collect", folder.Path(), "--line", "webthread", "--passes", "2"}, folder.Path());
  EXPECT_EQ(outcome.exitCode, 0) << outcome.errors;
  EXPECT_NE(outcome.errors.find("pass 1: worked (asked 4, answered 4, stored 2)\n"), std::string::npos)
      << outcome.errors;
  EXPECT_NE(outcome.errors.find("pass 2: worked (asked 4, answered 4, stored 0)\n"), std::string::npos)
      << outcome.errors;
  // The start line shows the website name, the label of its idepth mode, and the fixture host and
  // port.
  EXPECT_NE(outcome.output.find("开始采集 甲站(快速采集):127.0.0.1:" + std::to_string(site.Port())),
            std::string::npos)
      << outcome.output;
  EXPECT_NE(outcome.output.find("完成一轮所有网站采集"), std::string::npos);
  auto db = folder.Open();
  EXPECT_EQ(db->QueryInt("SELECT count(*) FROM newstab WHERE userdefine=1 AND source='甲站'"), 2);
  // The website must be stamped after the run, with neither a NULL nor an empty cjdt.
  EXPECT_EQ(db->QueryInt("SELECT count(*) FROM websource WHERE cjdt IS NULL OR cjdt=''"), 0);
}

// The stored crawl gap (10 minutes by default) holds the website off in the
// second pass, which says so and ends the run.
TEST(WebCrawlerCliTest, SecondPassFindsTheWebsiteNotYetDue) {
  // sysset is not updated here, so the stored default gap applies. Pass 2 reports the website as
  // not due and ends the run, even though three passes were requested.
  FixtureSite site;
  NewsFolder folder;
  folder.Db().Execute("INSERT INTO websource (webname, website, newstype, idepth) VALUES (?, ?, ?, ?)",
                      "甲站", site.Url("/s/index.htm"), "新闻", 0);
  folder.AddKeyword("降准");
  site.Page("/s/index.htm", "<body><a href=\"a1.htm\">央行宣布全面降准</a></body>");
  const auto outcome =
      RunCli({"collect", folder.Path(), "--line", "webthread", "--passes", "3"}, folder.Path());
  EXPECT_EQ(outcome.exitCode, 0) << outcome.errors;
  EXPECT_EQ(outcome.errors, "pass 1: worked (asked 1, answered 1, stored 1)\n"
                            "pass 2: nothing to do (asked 0, answered 0, stored 0, not due 1)\n");
  // Only one request happens over the whole run: pass 1's fetch of the start page.
  EXPECT_EQ(site.Requests().size(), 1u);
}

TEST(WebCrawlerCliTest, NoKeywordEndsAfterOnePass) {
  // With no keyword added, pass 1 has nothing to do, and no second pass follows it.
  NewsFolder folder;
  const auto outcome =
      RunCli({"collect", folder.Path(), "--line", "webthread", "--passes", "3"}, folder.Path());
  EXPECT_EQ(outcome.exitCode, 0) << outcome.errors;
  // Only the text and its two trailing spaces are matched, because the child's line ends with the
  // real time.
  EXPECT_NE(outcome.output.find("没有可用的关键词  "), std::string::npos) << outcome.output;
  EXPECT_NE(outcome.errors.find("pass 1: nothing to do"), std::string::npos) << outcome.errors;
  EXPECT_EQ(outcome.errors.find("pass 2"), std::string::npos) << outcome.errors;
}

} // namespace
} // namespace lanshan::collect

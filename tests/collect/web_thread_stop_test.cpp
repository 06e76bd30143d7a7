// Ending the website crawler's pass when the information sources change: the
// pass stops at its next page or anchor, stores nothing by halves, leaves the
// website in work unstamped, and the line's next pass reads the changed list.
#include "core/collect/collector_lines.h"
#include "core/collect/web_thread.h"

#include "web_thread_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace lanshan::collect {
namespace {

using namespace testing::pass_suite;
using testing::ArticlePage;
using testing::FixtureSite;
using testing::WebEvents;

// Both expected texts end with the fixed clock's time. kPageStopped also starts with the website's
// name.
const std::string kAnchorsStopped = "因信息源网站信息可能变更，中止当前采集 12:00:00";
const std::string kPageStopped = "甲站: 因信息源网站可能因用户变更，中止当前采集进程 12:00:00";

// Polls a state that has no notification of its own, within a generous limit.
bool Eventually(const std::function<bool()>& condition) {
  // Polls every millisecond for at most 60 seconds. On timeout it returns false, so the ASSERT
  // fails instead of the test hanging.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

class WebCrawlerStopTest : public ::testing::Test {
protected:
  WebCrawlerStopTest() {
    settings_.Publish(testing::WebSettings());
    folder.AddKeyword("降准");
    // The first website's start page gives, in order, a1, the list page, a2 and a3. list.htm is
    // entered only in deep mode. The second website has a single article.
    site.Page("/s/index.htm",
              "<body><a href=\"a1.htm\">降准第一篇文章标题</a><a href=\"list.htm\">要闻</a>"
              "<a href=\"a2.htm\">降准第二篇文章标题</a><a href=\"a3.htm\">降准第三篇文章标题</a>"
              "</body>");
    site.Page("/s/list.htm", "<body><a href=\"a4.htm\">降准第四篇文章标题</a></body>");
    site.Page("/t/index.htm", "<body><a href=\"b1.htm\">降准乙站的文章标题</a></body>");
    for (const char* path : {"/s/a1.htm", "/s/a2.htm", "/s/a3.htm", "/s/a4.htm", "/t/b1.htm"})
      site.Page(path, ArticlePage("2026-03-10 08:00"));
  }
  std::string Stamp(std::int64_t id) {
    auto query = folder.Db().Prepare("SELECT cjdt FROM websource WHERE id=?");
    query.BindAll(id);
    // "(gone)" marks a deleted websource row, as distinct from an empty stamp.
    return query.Step() ? query.Text(0) : "(gone)";
  }
  std::vector<std::string> StoredUrls() {
    std::vector<std::string> urls;
    for (const auto& row : testing::StoredRows(folder.Db()))
      urls.push_back(row.url);
    return urls;
  }

  FixtureSite site;
  NewsFolder folder;
  settings::SettingsStore settings_;
  WebEvents events;
};

TEST_F(WebCrawlerStopTest, AnEndedPassStopsAtTheNextPageOrAnchor) {
  struct Case {
    int mode;
    const char* held;
    std::vector<std::string> lines; // the stop lines, in order
  };
  // Quick mode holds the fetch of a2, right after a1 is stored. Deep mode holds list.htm, which it
  // enters as a page, so the page-level line comes before the anchor-level one.
  const Case cases[] = {
      {kQuickMode, "/s/a2.htm", {kAnchorsStopped}},
      {kDeepMode, "/s/list.htm", {kPageStopped, kAnchorsStopped}},
  };
  // WaitHeld expects the cumulative number of held requests, so each case raises `held` by one.
  int held = 0; // the site counts held requests over the whole test
  for (const Case& c : cases) {
    SCOPED_TRACE(c.held);
    folder.Db().Execute("DELETE FROM websource");
    folder.Db().Execute("DELETE FROM newstab");
    const auto first = testing::AddWebsite(folder.Db(), "甲站", site.Url("/s/index.htm"), c.mode);
    const auto second = testing::AddWebsite(folder.Db(), "乙站", site.Url("/t/index.htm"), c.mode);
    site.Hold(c.held);
    WebEvents watched;
    std::stop_source stop;
    std::stop_source ended;
    // Requesting `stop` ends the pass. Requesting `ended` as well marks the stop as a change of
    // sources, and only that produces the stop lines; StoppingForGood checks the opposite.
    CollectorContext ctx{folder.Db(), settings_, watched, {}, stop.get_token(), {}, ended.get_token()};
    PassResult result = PassResult::Worked;
    std::thread pass([&] { result = RunWebPass(ctx, testing::FixedTime()); });
    ASSERT_TRUE(site.WaitHeld(++held));
    // `ended` is set before `stop`, so it is already requested when the pass notices the stop.
    ended.request_stop();
    stop.request_stop();
    pass.join();
    // The held request is answered only after the pass thread has been joined.
    site.ReleaseHolds();

    EXPECT_EQ(result, PassResult::Stopped);
    // The article before the stop is stored whole; nothing after it is asked for.
    EXPECT_EQ(StoredUrls(), std::vector<std::string>{site.Url("/s/a1.htm")});
    EXPECT_EQ(
        folder.Db().QueryInt("SELECT count(*) FROM newstab WHERE bt<>'' AND dtime<>'' AND userdefine<>0"), 1);
    EXPECT_EQ(site.Count("/s/a3.htm"), 0);
    EXPECT_EQ(site.Count("/t/index.htm"), 0);
    // The website cut short keeps its place at the head of the next pass.
    EXPECT_EQ(Stamp(first), "");
    EXPECT_EQ(Stamp(second), "");
    std::vector<std::string> stopLines;
    for (const std::string& line : watched.Lines())
      if (line.find("中止当前采集") != std::string::npos)
        stopLines.push_back(line.substr(line.find('|') + 1));
    EXPECT_EQ(stopLines, c.lines);
  }
}

TEST_F(WebCrawlerStopTest, StoppingForGoodWritesNoChangeLines) {
  // Only the plain stop token is requested here, with no `ended` token in the context.
  testing::AddWebsite(folder.Db(), "甲站", site.Url("/s/index.htm"), kQuickMode);
  site.Hold("/s/a2.htm");
  std::stop_source stop;
  CollectorContext ctx{folder.Db(), settings_, events, {}, stop.get_token()};
  PassResult result = PassResult::Worked;
  std::thread pass([&] { result = RunWebPass(ctx, testing::FixedTime()); });
  ASSERT_TRUE(site.WaitHeld(1));
  stop.request_stop();
  pass.join();
  EXPECT_EQ(result, PassResult::Stopped);
  for (const std::string& line : events.Lines())
    EXPECT_EQ(line.find("中止当前采集"), std::string::npos) << line;
}

// The pass runs on CollectorLines' own thread, using a connection opened from the folder path. The
// first website is deleted while its a2 fetch is held, then the pass is ended. The next pass must
// read the list without that website and crawl the second one.
TEST_F(WebCrawlerStopTest, ChangedSourcesEndThePassAndTheNextReadsThem) {
  const auto deleted = testing::AddWebsite(folder.Db(), "甲站", site.Url("/s/index.htm"), kQuickMode);
  const auto kept = testing::AddWebsite(folder.Db(), "乙站", site.Url("/t/index.htm"), kQuickMode);
  site.Hold("/s/a2.htm");
  CollectorLines::Options options;
  options.openConnection = OpenNewsConnection(folder.Path());
  options.idlePause = std::chrono::hours(1); // a pause would outlast the test
  CollectorLines lines(settings_, events, std::move(options));
  lines.SetPass(kWebLineName,
                [](CollectorContext& context) { return RunWebPass(context, testing::FixedTime()); });
  ASSERT_TRUE(lines.StartCollector(kWebLineName));
  ASSERT_TRUE(site.WaitHeld(1));

  // The row is deleted while the pass is still held, before EndCurrentPass is called.
  folder.Db().Execute("DELETE FROM websource WHERE id=?", deleted);
  EXPECT_TRUE(lines.EndCurrentPass(kWebLineName));
  // A stamp appearing on the kept website shows that a later pass has reached it.
  ASSERT_TRUE(Eventually([&] { return !Stamp(kept).empty(); }));
  lines.StopAll();
  // Holds are released only after StopAll, so the held request cannot let the first pass carry on.
  site.ReleaseHolds();

  EXPECT_EQ(Stamp(deleted), "(gone)");
  EXPECT_EQ(site.Count("/s/index.htm"), 1); // the deleted website is not crawled again
  EXPECT_EQ(site.Count("/s/a3.htm"), 0);
  // The kept website's article is stored by the pass that ran after the change.
  EXPECT_EQ(folder.Db().QueryInt("SELECT count(*) FROM newstab WHERE url=?", site.Url("/t/b1.htm")), 1);
  EXPECT_TRUE(events.HasLine(kAnchorsStopped));
}

} // namespace
} // namespace lanshan::collect

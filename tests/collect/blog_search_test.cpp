/*
 * Tests the blog-search step of a download pass against fake search services. The fixture builds a
 * news folder, serves prepared result pages for the "sina" and "sogou" services, and runs one pass
 * with a fixed clock. Each test seeds a keyword and its pages, and may publish changed settings
 * first. It then calls Pass and checks three things: the rows stored in newstab in insertion
 * order, the query parameters each service received, and the recorded monitor lines.
 */
#include "core/collect/download_thread.h"

#include "core/collect/blog_search.h"
#include "core/collect/item_rules.h"
#include "fixture_services.h"

#include <gtest/gtest.h>

namespace lanshan::collect {
namespace {

using namespace testing::pass_suite;

// Every test starts from these settings. A test that needs another match mode copies them, changes
// one field and publishes the copy before calling Pass.
settings::Settings BlogsOnly() {
  return testing::CollectSettings(false, true, 6);
}

// Only the newstab columns the tests compare, all read as text.
struct Stored {
  std::string title, source, dtime, url, newstype;
};

std::vector<Stored> Rows(store::Database& db) {
  std::vector<Stored> rows;
  // Ordering by id makes rows[0] the first item the pass stored, so tests can index rows in the
  // order the entries were served.
  auto q = db.Prepare("SELECT title, source, dtime, url, newstype FROM newstab ORDER BY id");
  while (q.Step())
    rows.push_back({q.Text(0), q.Text(1), q.Text(2), q.Text(3), q.Text(4)});
  return rows;
}

class BlogSearchTest : public ::testing::Test {
protected:
  // The clock is fixed at 12:00:04, which is the time stamped on every monitor line. The results
  // show the pass day as 2026-03-10. A default-constructed stop_token can never be requested, so
  // the pass always runs to its end.
  PassResult Pass() {
    CollectorContext ctx{folder.Db(), store, events, web.Hosts(), std::stop_token()};
    return RunDownloadPass(ctx, [] { return At(12, 0, 4); });
  }

  FixtureServices web;
  NewsFolder folder;
  // Settings are published here and read by the pass through the context, so a test's Publish
  // before Pass takes effect.
  settings::SettingsStore store{BlogsOnly()};
  // Collects the monitor lines that BlogMonitorLines searches.
  RecordingEvents events;
};

TEST_F(BlogSearchTest, SinaKeepsArticleLinksAndMovesFutureDatesToToday) {
  folder.AddKeyword("价值投资");
  web.Set("sina", 1,
          testing::PageSina({
              {testing::SinaUrl(web.Port(), 1), "谈<em>价值投资</em>的误区", "老股民", "2026-03-09 08:30",
               "正文一"},
              {web.Url("/blog/elsewhere/2.html"), "<em>价值投资</em>十年复盘", "路人", "2026-03-09 08:00",
               "正文二"},
              {testing::SinaUrl(web.Port(), 3), "明日<em>价值投资</em>讲座预告", "讲师", "2026-03-11 19:00",
               "正文三"},
          }));
  // Pages 2 to 4 hold only links outside the blog article form, so they add no rows. Page 4 is
  // served but never asked for, which shows the three-page cap.
  for (int page = 2; page <= 4; ++page)
    web.Set("sina", page,
            testing::PageSina(
                {{web.Url("/x/1"), "<em>价值投资</em>" + std::to_string(page), "甲", "2026-03-09 08:00", ""},
                 {web.Url("/x/2"), "<em>价值投资</em>二", "乙", "2026-03-09 08:00", ""}}));
  EXPECT_EQ(Pass(), PassResult::Worked);
  const auto rows = Rows(folder.Db());
  // Of page 1's three entries, only the two at SinaUrl article addresses survive; the
  // /blog/elsewhere link is dropped.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].title, "谈<em>价值投资</em>的误区");
  // The stored source is the service's blog name followed by the author.
  EXPECT_EQ(rows[0].source, "新浪博客 老股民");
  EXPECT_EQ(rows[0].dtime, "2026-03-09 08:30:00");
  EXPECT_EQ(rows[0].newstype, "博客");
  // The third entry is dated 2026-03-11 19:00, after the pass day, so it is stored at midnight of
  // 2026-03-10.
  EXPECT_EQ(rows[1].dtime, "2026-03-10 00:00:00"); // tomorrow became today
  // Full-text form, and never more than three pages whatever pageDepth says.
  const auto requests = web.Requests("sina");
  ASSERT_EQ(requests.size(), 3u);
  // In the default full-text mode, "by" is sent empty.
  EXPECT_EQ(requests[0].params.at("by"), "");
  EXPECT_EQ(requests[0].params.at("c"), "blog");
  EXPECT_EQ(requests[2].params.at("page"), "3");
}

TEST_F(BlogSearchTest, SinaTitleRegionAsksForTitles) {
  auto s = BlogsOnly();
  // Title-only matching is the one change from BlogsOnly.
  s.wbpwd = kTitleMatch;
  store.Publish(s);
  folder.AddKeyword("基金");
  Pass();
  ASSERT_FALSE(web.Requests("sina").empty());
  EXPECT_EQ(web.Requests("sina")[0].params.at("by"), "title");
}

TEST_F(BlogSearchTest, SinaOldEntryStopsOnlyWhenItPassedTheFilter) {
  auto s = BlogsOnly();
  s.wbpwd = kTitleMatch;
  store.Publish(s);
  folder.AddKeyword("期货");
  // The first entry is old but has no highlight, so it fails the title filter and is passed over.
  // The second is fresh and is stored. The third is old and highlighted, so it ends the search.
  // The fourth entry and page 2 are never reached.
  web.Set("sina", 1,
          testing::PageSina({
              {testing::SinaUrl(web.Port(), 1), "没有高亮的旧文章", "甲", "2026-01-01 08:00", ""},
              {testing::SinaUrl(web.Port(), 2), "<em>期货</em>夜盘笔记", "乙", "2026-03-10 08:00", ""},
              {testing::SinaUrl(web.Port(), 3), "<em>期货</em>旧文", "丙", "2026-01-01 08:00", ""},
              {testing::SinaUrl(web.Port(), 4), "<em>期货</em>套保入门心得", "丁", "2026-03-10 07:00", ""},
          }));
  web.Set("sina", 2,
          testing::PageSina(
              {{testing::SinaUrl(web.Port(), 5), "<em>期货</em>第二页", "戊", "2026-03-10 06:00", ""}}));
  Pass();
  const auto rows = Rows(folder.Db());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].title, "<em>期货</em>夜盘笔记");
  // Ending on the old entry also stops further pages, so only page 1 was asked for.
  EXPECT_EQ(web.Requests("sina").size(), 1u);
}

TEST_F(BlogSearchTest, SogouKeepsListedSitesAndReadsRelativeDates) {
  folder.AddKeyword("港股");
  // "某论坛" is not a listed blog site and is dropped. The other three sources pass.
  web.Set("sogou", 1,
          testing::PageSogou({
              {web.Url("/b/1"), "今日港股复盘", "新浪博客", "3小时前", "摘要一"},
              {web.Url("/b/2"), "港股通资金流向", "和讯博客", "1天前", "摘要二"},
              {web.Url("/b/3"), "港股打新攻略", "某论坛", "2天前", "摘要三"},
              {web.Url("/b/4"), "恒生指数与港股估值", "网易", "2026-03-09", "摘要四"},
          }));
  Pass();
  const auto rows = Rows(folder.Db());
  ASSERT_EQ(rows.size(), 3u);
  // Titles arrive without markup; the stored title has the keyword wrapped in em tags.
  EXPECT_EQ(rows[0].title, "今日<em>港股</em>复盘");
  EXPECT_EQ(rows[0].source, "新浪博客");
  // "3小时前" at 12:00:04 falls on the pass day and keeps only the date, giving midnight. "1天前" gives
  // midnight of the previous day.
  EXPECT_EQ(rows[0].dtime, "2026-03-10 00:00:00");
  EXPECT_EQ(rows[1].dtime, "2026-03-09 00:00:00");
  EXPECT_EQ(rows[2].source, "网易"); // part of a listed name passes
  EXPECT_EQ(rows[2].newstype, "博客");
  const auto requests = web.Requests("sogou");
  ASSERT_FALSE(requests.empty());
  const std::string interV = requests[0].params.at("interV");
  ASSERT_GE(interV.size(), 12u);
  // Only the last twelve characters of interV are compared; the constant's full length is checked
  // on its own below.
  EXPECT_EQ(interV.substr(interV.size() - 12), "_-1318264211");
  EXPECT_EQ(requests[0].params.at("query"), "港股");
  EXPECT_EQ(std::string(kSogouInterV).size(), 188u);
}

TEST_F(BlogSearchTest, SogouOldEntryEndsTheSearch) {
  folder.AddKeyword("债券");
  web.Set("sogou", 1,
          testing::PageSogou({{web.Url("/b/1"), "债券市场周报", "中金博客", "2026-02-01", ""},
                              {web.Url("/b/2"), "可转债打新", "中金博客", "3小时前", ""}}));
  web.Set("sogou", 2, testing::PageSogou({{web.Url("/b/3"), "国债期货", "中金博客", "3小时前", ""}}));
  Pass();
  EXPECT_TRUE(Rows(folder.Db()).empty());
  EXPECT_EQ(web.Requests("sogou").size(), 1u);
}

TEST_F(BlogSearchTest, BlogMonitorLines) {
  folder.AddKeyword("港股");
  web.Set("sogou", 1, testing::PageSogou({{web.Url("/b/1"), "今日港股复盘", "新浪博客", "3小时前", ""}}));
  Pass();
  const auto lines = events.Lines();
  // Links in monitor lines are the full fake-server address of the entry.
  const std::string u = web.Url("/b/1");
  // The first line announces the keyword, the collection type and the match mode, stamped with the
  // fixed pass time.
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "downloadthread|采集关键词：港股，博客，匹配方式：模糊匹配 ;12:00:04"),
            lines.end());
  // Each entry handled gets a line with its highlighted title and link. A line follows once the
  // entry is stored.
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "downloadthread|采集关键词：港股，博客(模糊匹配) ;处理链接:今日<em>港股</em>复盘;" + u +
                          ";12:00:04"),
            lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "downloadthread|采集关键词：港股，博客(模糊匹配) ;新增:今日<em>港股</em>复盘;12:00:04"),
            lines.end());
}

} // namespace
} // namespace lanshan::collect

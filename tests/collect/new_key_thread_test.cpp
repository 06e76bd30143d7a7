/*
 * Runs RunNewKeyPass against local fixture services, with a news folder database and a clock fixed
 * at At(12, 0, 3). NewKeyTest holds the services, folder, settings store and recorded events, and
 * Run builds the CollectorContext from them. The tests check that only the newest keyword is
 * searched, at most two pages per service. They also check the filters on what gets stored, and
 * which PassResult comes back when nothing is on, nothing answers or no keyword exists.
 */
#include "core/collect/new_key_thread.h"

#include "core/collect/item_rules.h"
#include "fixture_services.h"

#include <gtest/gtest.h>

namespace lanshan::collect {
namespace {

using namespace testing::pass_suite;

// Tests change fields of these settings and Publish them to the store before Run reads them.
settings::Settings Both() {
  return testing::CollectSettings(true, true, 5);
}

std::vector<std::string> Titles(store::Database& db) {
  std::vector<std::string> titles;
  auto q = db.Prepare("SELECT title FROM newstab ORDER BY id");
  while (q.Step())
    titles.push_back(q.Text(0));
  return titles;
}

class NewKeyTest : public ::testing::Test {
protected:
  // A default stop_token never asks to stop, so the pass runs to its end.
  PassResult Run(int count) {
    CollectorContext ctx{folder.Db(), store, events, web.Hosts(), std::stop_token()};
    return RunNewKeyPass(ctx, count, [] { return At(12, 0, 3); });
  }
  // The link depends only on n, so two entries with the same n share one address.
  Entry News(int n, std::string title, std::string date) {
    return {web.Url("/n/" + std::to_string(n)), std::move(title), "财联社", std::move(date), "摘要"};
  }

  FixtureServices web;
  NewsFolder folder;
  settings::SettingsStore store{Both()};
  RecordingEvents events;
};

// The depth is 5, yet neither service is asked for page 3. The "/short" sina links are not stored.
// The keyword's quotes stay in q, no cjdt1 is written, and no event line is recorded.
TEST_F(NewKeyTest, SearchesOnlyTheNewestKeywordTwoPagesEachSilently) {
  const auto older = folder.AddKeyword("旧词");
  const auto newest = folder.AddKeyword("\"新词\"");
  web.Set("360", 1, testing::Page360({News(1, "<em>新词</em>第一条消息", DateText(10, 9))}));
  web.Set("360", 2, testing::Page360({News(2, "另一家公司公告内容", DateText(10, 8))}));
  web.Set("360", 3, testing::Page360({News(3, "第三页不该读到", DateText(10, 7))}));
  web.Set("sina", 1,
          testing::PageSina(
              {{testing::SinaUrl(web.Port(), 1), "<em>新词</em>博文", "作者甲", "2026-03-10 08:00", ""},
               {web.Url("/short"), "短链接不收", "作者丁", "2026-03-10 08:00", ""}}));
  web.Set("sina", 2,
          testing::PageSina(
              {{testing::SinaUrl(web.Port(), 2), "完全不相关的随笔", "作者乙", "2026-03-10 07:00", ""},
               {web.Url("/short2"), "短链接也不收", "作者戊", "2026-03-10 07:00", ""}}));
  web.Set("sina", 3,
          testing::PageSina(
              {{testing::SinaUrl(web.Port(), 3), "第三页博文", "作者丙", "2026-03-10 06:00", ""},
               {testing::SinaUrl(web.Port(), 4), "第三页博文又一篇", "作者丙", "2026-03-10 06:00", ""}}));
  EXPECT_EQ(Run(1), PassResult::Worked);

  EXPECT_EQ(Titles(folder.Db()), (std::vector<std::string>{"<em>新词</em>第一条消息", "另一家公司公告内容",
                                                           "<em>新词</em>博文", "完全不相关的随笔"}));
  EXPECT_EQ(web.Requests("360").size(), 2u);
  EXPECT_EQ(web.Requests("sina").size(), 2u);
  EXPECT_TRUE(web.Requests("baidu").empty());
  EXPECT_TRUE(web.Requests("sogou").empty());
  // The quotes stay in the query; full-text form of the blog search.
  EXPECT_EQ(web.Requests("360")[0].params.at("q"), "\"新词\"");
  EXPECT_EQ(web.Requests("sina")[0].params.at("by"), "");
  EXPECT_EQ(folder.Db().QueryInt("SELECT count(*) FROM newstab WHERE keyid=?", newest), 4);
  EXPECT_EQ(folder.Db().QueryInt("SELECT count(*) FROM keystrings WHERE cjdt1 IS NOT NULL"), 0);
  EXPECT_TRUE(events.Lines().empty());
  (void)older;
}

// Entry 2 equals entry 1 once the highlights are removed, so it is dropped. Entry 3 differs by one
// character and is kept. Entry 4 reuses entry 1's link, so it is dropped as well.
TEST_F(NewKeyTest, TheSimilarityTestRunsEvenAtOneHundred) {
  auto s = Both();
  s.simnum = 100;
  s.blog = false;
  store.Publish(s);
  folder.AddKeyword("锂矿");
  web.Set("360", 1,
          testing::Page360({News(1, "<em>锂矿</em>价格反弹", DateText(10, 9)),
                            News(2, "锂矿价格反弹", DateText(10, 9)), // the same title without highlights
                            News(3, "<em>锂矿</em>价格反弹了", DateText(10, 9)), // differs
                            News(1, "同一链接换了标题", DateText(10, 9))}));
  Run(1);
  EXPECT_EQ(Titles(folder.Db()),
            (std::vector<std::string>{"<em>锂矿</em>价格反弹", "<em>锂矿</em>价格反弹了"}));
}

// Uppercase EM still marks the keyword in the title. The aluminium title has no highlight, so it
// is not stored.
TEST_F(NewKeyTest, TitleRegionIgnoresHighlightCase) {
  auto s = Both();
  s.wbpwd = kTitleMatch;
  s.blog = false;
  store.Publish(s);
  folder.AddKeyword("铜");
  web.Set("360", 1,
          testing::Page360(
              {News(1, "<EM>铜</EM>价新高", DateText(10, 9)), News(2, "铝价回落无高亮", DateText(10, 9))}));
  Run(1);
  EXPECT_EQ(Titles(folder.Db()), std::vector<std::string>{"<EM>铜</EM>价新高"});
}

// The title carries non-UTF-8 bytes, and the whole page yields nothing.
TEST_F(NewKeyTest, ABodyThatIsNotUtf8GivesNoEntries) {
  auto s = Both();
  s.blog = false;
  store.Publish(s);
  folder.AddKeyword("gbk");
  web.Set("360", 1, testing::Page360({News(1, "<em>gbk</em> \xd6\xd0\xce\xc4", DateText(10, 9))}));
  Run(1);
  EXPECT_TRUE(Titles(folder.Db()).empty());
}

// With both services off, no request is made at all.
TEST_F(NewKeyTest, NothingOnStoresNothing) {
  auto s = Both();
  s.news = false;
  s.blog = false;
  store.Publish(s);
  folder.AddKeyword("空转");
  EXPECT_EQ(Run(1), PassResult::NothingAnswered);
  EXPECT_TRUE(web.Requests().empty());
}

TEST_F(NewKeyTest, ServicesThatDoNotAnswerAreNothingAnswered) {
  folder.AddKeyword("断网");
  CollectorContext ctx{folder.Db(), store, events, testing::UnreachableHosts(), std::stop_token()};
  EXPECT_EQ(RunNewKeyPass(ctx, 1, [] { return At(12, 0, 3); }), PassResult::NothingAnswered);
  // Each unanswered page still counts as asked: two for news, two for blogs.
  EXPECT_EQ(ctx.counts.asked, 4); // two pages of news, two of blogs
  EXPECT_EQ(ctx.counts.answered, 0);
  EXPECT_EQ(ctx.counts.stored, 0);
}

// With an empty keyword table, the pass returns before any request.
TEST_F(NewKeyTest, NoKeywordIsNothingToDo) {
  EXPECT_EQ(Run(1), PassResult::NothingToDo);
}

} // namespace
} // namespace lanshan::collect

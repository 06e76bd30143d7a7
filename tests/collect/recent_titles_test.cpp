// The pass's list of newest stored titles: a near-duplicate stored by another
// collector between two items is still caught, and only the newest rows of
// the right kind and keyword take part.
#include "core/collect/item_rules.h"
#include "core/collect/recent_titles.h"
#include "fixture_services.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace lanshan::collect {
namespace {

using testing::NewsFolder;

NewItem News(const std::string& keyword, const std::string& title, int n) {
  NewItem item;
  item.keyid = 1;
  item.keyword = keyword;
  item.newstype = kKindNews;
  item.title = title;
  item.dtime = "2026-03-10 10:00:00";
  item.url = "http://example.com/" + std::to_string(n);
  item.source = "src";
  item.cjdate = "2026-03-10";
  return item;
}

DuplicateRules PerKeyword() {
  DuplicateRules rules;
  rules.exactLimitedToKeyword = true;
  rules.similarityLimitedToKeyword = true;
  rules.simnum = 75;
  return rules;
}

TEST(RecentTitlesTest, SeesRowsAnotherCollectorStoredMeanwhile) {
  NewsFolder folder;
  auto other = folder.Open();
  RecentTitles mine;
  RecentTitles theirs;
  const auto rules = PerKeyword();
  EXPECT_EQ(StoreIfNew(folder.Db(), News("银行", "银行板块午后集体拉升涨幅居前", 1), rules, mine),
            StoreOutcome::Stored);
  EXPECT_EQ(StoreIfNew(*other, News("银行", "央行宣布下调存款准备金率零点五个百分点", 2), rules, theirs),
            StoreOutcome::Stored);
  // Nearly the other collector's title, which this list has not read yet.
  EXPECT_EQ(StoreIfNew(folder.Db(), News("银行", "央行宣布下调存款准备金率0.5个百分点", 3), rules, mine),
            StoreOutcome::NearDuplicate);
  EXPECT_EQ(mine.Titles().size(), 2u);
}

TEST(RecentTitlesTest, KeepsTheNewestRowsOfTheKeywordAndKind) {
  NewsFolder folder;
  auto& db = folder.Db();
  for (int i = 0; i < 1005; ++i)
    db.Execute("INSERT INTO newstab (keyword, newstype, title) VALUES ('银行', '新闻', ?)",
               "标题" + std::to_string(i));
  db.Execute("INSERT INTO newstab (keyword, newstype, title) VALUES ('银行', '博客', '博客标题')");
  db.Execute("INSERT INTO newstab (keyword, newstype, title) VALUES ('保险', '新闻', '保险标题')");
  RecentTitles recent;
  const auto rules = PerKeyword();
  EXPECT_EQ(recent.Refresh(db, rules, "银行"), kComparedRows);
  EXPECT_EQ(recent.Titles().size(), kComparedRows);
  EXPECT_EQ(recent.Refresh(db, rules, "银行"), 0u);

  db.Execute("INSERT INTO newstab (keyword, newstype, title) VALUES ('银行', '新闻', '最新标题')");
  EXPECT_EQ(recent.Refresh(db, rules, "银行"), 1u);
  EXPECT_EQ(recent.Titles().size(), kComparedRows);
  // Another keyword is a list of its own.
  EXPECT_EQ(recent.Refresh(db, rules, "保险"), 1u);
  EXPECT_EQ(recent.Titles().size(), 1u);
  // Stored once whatever keyword found it: every keyword's news.
  DuplicateRules once = rules;
  once.similarityLimitedToKeyword = false;
  EXPECT_EQ(recent.Refresh(db, once, "保险"), kComparedRows);
}

// Microblogs are compared with the keyword's latest by date: a row stored
// later with an earlier date than all of those does not join them.
TEST(RecentTitlesTest, MicroblogsKeepTheLatestDates) {
  NewsFolder folder;
  auto& db = folder.Db();
  const auto add = [&](const std::string& title, const std::string& dtime) {
    db.Execute("INSERT INTO newstab (keyword, newstype, title, dtime) VALUES ('银行', '微博', ?, ?)", title,
               dtime);
  };
  add("最新日期", "2026-03-10 11:00:00");
  {
    store::Transaction batch(db);
    for (int i = 0; i < 1000; ++i)
      add("标题" + std::to_string(i), "2026-03-09 10:00:00");
    batch.Commit();
  }
  DuplicateRules rules = PerKeyword();
  rules.family = SimilarityFamily::Microblog;
  RecentTitles recent;
  EXPECT_EQ(recent.Refresh(db, rules, "银行"), kComparedRows);
  const auto holds = [&](const std::string& title) {
    const text::TitleMatcher matcher(title);
    return std::any_of(recent.Titles().begin(), recent.Titles().end(),
                       [&](const text::StoredTitle& stored) { return matcher.SimilarityTo(stored) == 1.0; });
  };
  EXPECT_TRUE(holds("最新日期")); // stored first, dated last
  add("更早日期", "2026-03-01 10:00:00");
  EXPECT_EQ(recent.Refresh(db, rules, "银行"), 0u);
  add("较晚日期", "2026-03-09 12:00:00");
  EXPECT_EQ(recent.Refresh(db, rules, "银行"), 1u);
  EXPECT_EQ(recent.Titles().size(), kComparedRows);
  EXPECT_TRUE(holds("最新日期"));
  EXPECT_TRUE(holds("较晚日期"));
  EXPECT_FALSE(holds("更早日期"));
}

// Each item reads the newest rows twice, once inside the write lock: the read
// walks an index in id order and stops after the rows it needs, whatever the
// table's size, instead of sorting every row of the keyword first.
TEST(RecentTitlesTest, NewestRowsAreReadInIndexOrder) {
  NewsFolder folder;
  for (const auto family :
       {SimilarityFamily::News, SimilarityFamily::BlogLike, SimilarityFamily::EverythingButNews,
        SimilarityFamily::EverythingButMicroblog, SimilarityFamily::Microblog}) {
    for (const bool perKeyword : {true, false}) {
      DuplicateRules rules = PerKeyword();
      rules.family = family;
      rules.similarityLimitedToKeyword = perKeyword;
      SCOPED_TRACE(std::to_string(static_cast<int>(family)) +
                   (perKeyword ? " per keyword" : " all keywords"));
      auto plan =
          store::SqlText("EXPLAIN QUERY PLAN ").Add(ComparableRowsSql(rules, "K", 0)).Prepare(folder.Db());
      std::string steps;
      while (plan.Step())
        steps += plan.Text(3) + "\n";
      EXPECT_EQ(steps.find("TEMP B-TREE"), std::string::npos) << steps;
    }
  }
}

} // namespace
} // namespace lanshan::collect

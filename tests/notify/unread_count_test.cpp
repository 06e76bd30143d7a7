#include "core/notify/unread_count.h"

#include "notify_fixture.h"
#include "support/table_cases.h"

namespace lanshan::notify {
namespace {

using test_support::CaseName;

class UnreadCountTest : public testing::NotifyFixture {
protected:
  void SetUp() override {
    NotifyFixture::SetUp();
    settings_.bbs = settings_.tieba = settings_.weibo = settings_.blog = false;
    const auto cls = AddCategory("宏观", 1);
    AddKeyword("茅台", cls);
    AddKeyword("O'Neil", cls);
    // One unread item of each kind inside the window, and what never counts:
    // read items, items older than the window, items of no catalogued keyword.
    for (const char* kind : {"新闻", "论坛", "贴吧", "微博", "博客"}) {
      AddNews("茅台", kind, Ago(1), 0);
      AddNews("茅台", kind, Ago(1), 1);
      AddNews("茅台", kind, Ago(20), 0);
      AddNews("无人关注", kind, Ago(1), 0);
    }
    AddNews("O'Neil", "新闻", Ago(14, -60), 0); // just inside 15 days
    AddNews("O'Neil", "新闻", Ago(15, 60), 0);  // just outside
    const auto page = AddPage("博客页", AddTop("财经"));
    AddSubscribed(page, Ago(2), 0);
    AddSubscribed(page, Ago(2), 0);
    AddSubscribed(page, Ago(2), 1);
    AddSubscribed(page, Ago(30), 0);
  }
  std::int64_t Count() { return CountUnread(*db_, settings_, At(1)); }
};

struct KindCase {
  const char* name;
  bool bbs, tieba, weibo, blog;
  std::int64_t expected; // 2 news and 2 subscription items always
};

class UnreadKindsTest : public UnreadCountTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(UnreadKindsTest, CountsTheEnabledKindsAndSubscriptionItemsOfTheWindow) {
  const KindCase& c = GetParam();
  settings_.bbs = c.bbs;
  settings_.tieba = c.tieba;
  settings_.weibo = c.weibo;
  settings_.blog = c.blog;
  EXPECT_EQ(Count(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Switches, UnreadKindsTest,
                         ::testing::Values(KindCase{"NewsOnly", false, false, false, false, 4},
                                           KindCase{"Forum", true, false, false, false, 5},
                                           KindCase{"Tieba", false, true, false, false, 5},
                                           KindCase{"Weibo", false, false, true, false, 5},
                                           KindCase{"Blog", false, false, false, true, 5},
                                           KindCase{"Everything", true, true, true, true, 8}),
                         CaseName);

TEST_F(UnreadCountTest, TheWindowFollowsDays) {
  settings_.days = 40;
  // The 20-day-old news item, the 15-day-old one and the 30-day-old subscription item join.
  EXPECT_EQ(Count(), 7);
  settings_.days = 0;
  EXPECT_EQ(Count(), 0);
}

TEST_F(UnreadCountTest, AKeywordInTwoCategoriesCountsTwiceAsTheViewJoinsIt) {
  AddKeyword("茅台", AddCategory("白酒", 2));
  EXPECT_EQ(Count(), 5);
}

TEST_F(UnreadCountTest, OnDemandCountTakesEveryKindOfEveryKeyword) {
  // Five kinds of 茅台, five of the uncatalogued keyword, one of O'Neil, two subscription items.
  EXPECT_EQ(CountUnreadOfAllKinds(*db_, 15, At(1)), 13);
}

TEST_F(UnreadCountTest, MarkingEverythingReadLeavesNothingToCount) {
  MarkEverythingRead(*db_);
  settings_.bbs = settings_.tieba = settings_.weibo = settings_.blog = true;
  settings_.days = 100;
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(CountUnreadOfAllKinds(*db_, 100, At(1)), 0);
  EXPECT_EQ(db_->QueryInt("select count(1) from blogstab where zt=0"), 0);
}

TEST_F(UnreadCountTest, TheCountsAreServedByIndexesNotByWalkingTheItems) {
  // The unread rows are few; the stored rows may be millions.
  for (const char* sql :
       {"select count(1) from clsnewstab where zt=0 and newstype in (?,?) and dtime>?",
        "select count(1) from newstab where zt=0 and dtime>?",
        "select count(1) from vworder where zt=0 and dtime>?",
        "select topname,count(1) from vworder where zt=0 and dtime>? group by topname",
        "select keyword,count(1) from clsnewstab where newstype=? and zt=0 and dtime>? group by keyword"}) {
    auto plan = db_->Prepare(std::string("explain query plan ") + sql);
    std::string steps;
    while (plan.Step())
      steps += plan.Text(3) + "\n";
    for (const char* table : {"newstab", "blogstab"}) {
      EXPECT_EQ(steps.find(std::string("SCAN ") + table), std::string::npos) << sql << "\n" << steps;
      EXPECT_EQ(steps.find(std::string("SEARCH ") + table + " USING AUTOMATIC"), std::string::npos) << steps;
    }
    EXPECT_NE(steps.find("unread"), std::string::npos) << sql << "\n" << steps;
  }
}

} // namespace
} // namespace lanshan::notify

#include "core/notify/reminder_list.h"

#include "notify_fixture.h"
#include "support/table_cases.h"

namespace lanshan::notify {
namespace {

using Lines = std::vector<ReminderLine>;

class ReminderListTest : public testing::NotifyFixture {
protected:
  Lines Load() { return LoadReminderList(*db_, settings_, At(1)); }
};

TEST_F(ReminderListTest, SubscriptionCategoriesThenNewsKeywordsThenMicroblogKeywords) {
  settings_.bbs = true;
  settings_.tieba = settings_.blog = false;
  settings_.weibo = false; // the popup lists microblogs whatever the switch says
  const auto cls = AddCategory("宏观", 1);
  for (const char* keyword : {"茅台", "O'Neil", "五粮液"})
    AddKeyword(keyword, cls);
  AddNews("茅台", "新闻", Ago(1), 0);
  AddNews("茅台", "论坛", Ago(1), 0);
  AddNews("茅台", "贴吧", Ago(1), 0); // switched off
  AddNews("茅台", "微博", Ago(1), 0);
  AddNews("O'Neil", "微博", Ago(1), 0);
  AddNews("O'Neil", "微博", Ago(2), 0);
  AddNews("O'Neil", "微博", Ago(2), 1);
  AddNews("五粮液", "新闻", Ago(30), 0); // outside the window
  AddNews("孤儿", "新闻", Ago(1), 0);    // no catalogued keyword
  const auto blogs = AddPage("博客页", AddTop("财经博客"));
  const auto other = AddPage("另一页", AddTop("行业"));
  AddSubscribed(blogs, Ago(1), 0);
  AddSubscribed(blogs, Ago(1), 0);
  AddSubscribed(other, Ago(1), 1);

  EXPECT_EQ(Load(), (Lines{{"财经博客", "有2条订阅新闻您未阅读"},
                           {"茅台", "有2条新闻网页信息您未阅读"},
                           {"O'Neil", "有2条微博您未阅读"},
                           {"茅台", "有1条微博您未阅读"}}));
}

TEST_F(ReminderListTest, NothingUnreadGivesAnEmptyList) {
  const auto cls = AddCategory("宏观", 1);
  AddKeyword("茅台", cls);
  AddNews("茅台", "新闻", Ago(1), 1);
  EXPECT_TRUE(Load().empty());
}

struct TargetCase {
  const char* name;
  const char* text;
  ReminderTarget target;
};

class ReminderTargetTest : public ::testing::TestWithParam<TargetCase> {};

TEST_P(ReminderTargetTest, TheLineTextTellsThePage) {
  EXPECT_EQ(TargetOfLine(GetParam().text), GetParam().target);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ReminderTargetTest,
    ::testing::Values(TargetCase{"News", "有3条新闻网页信息您未阅读", ReminderTarget::KeywordNews},
                      TargetCase{"Subscription", "有1条订阅新闻您未阅读",
                                 ReminderTarget::SubscriptionCategory},
                      TargetCase{"Weibo", "有12条微博您未阅读", ReminderTarget::WeiboKeyword},
                      TargetCase{"Anything", "", ReminderTarget::WeiboKeyword}),
    test_support::CaseName);

} // namespace
} // namespace lanshan::notify

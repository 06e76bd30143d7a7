/*
 * Tests ItemsOfKeyword: the picked day's items for one keyword, newest first with every field
 * filled, and keywords that must match exactly rather than as patterns.
 */
#include "analysis_fixture.h"
#include "core/analysis/keyword_items.h"

#include <string>
#include <vector>

namespace lanshan::analysis {
namespace {

// Only the titles, in result order.
std::vector<std::string> Titles(const std::vector<KeywordItem>& items) {
  std::vector<std::string> titles;
  for (const KeywordItem& item : items)
    titles.push_back(item.title);
  return titles;
}

class KeywordItemsTest : public testing::AnalysisFixture {};

// The expected order is 最晚, 中午, 午夜 by time; the next day, the day before and another keyword's
// item are all left out.
TEST_F(KeywordItemsTest, TheKeywordsItemsOfTheDayNewestFirst) {
  Add("茅台", "新闻", At(0, "00:00:00"), "午夜");
  Add("茅台", "微博", At(0, "23:59:59"), "最晚");
  Add("茅台", "论坛", At(0, "12:00:00"), "中午");
  Add("茅台", "新闻", At(1, "00:00:00"), "次日");
  Add("茅台", "新闻", At(-1, "23:59:59"), "前日");
  Add("平安", "新闻", At(0), "别的词");

  const auto items = ItemsOfKeyword(*db_, "茅台", Day(0));
  EXPECT_EQ(Titles(items), (std::vector<std::string>{"最晚", "中午", "午夜"}));
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].newstype, "微博");
  EXPECT_EQ(items[0].dtime, At(0, "23:59:59"));
  EXPECT_EQ(items[0].url, "http://news.example.com/a");
  EXPECT_EQ(items[0].source, "来源");
  EXPECT_EQ(items[0].nrzy, "摘要");
  EXPECT_GT(items[0].id, 0);
  EXPECT_TRUE(ItemsOfKeyword(*db_, "茅台", Day(2)).empty());
}

// "100%" would match "1000" as a LIKE pattern, and "%" would match everything; here both must
// match only a keyword equal to them.
TEST_F(KeywordItemsTest, HostileKeywordsMatchOnlyThemselves) {
  Add("100%", "新闻", At(0), "百分");
  Add("1000", "新闻", At(0), "千");
  Add("a'b", "新闻", At(0), "引号");
  EXPECT_EQ(Titles(ItemsOfKeyword(*db_, "100%", Day(0))), std::vector<std::string>{"百分"});
  EXPECT_EQ(Titles(ItemsOfKeyword(*db_, "a'b", Day(0))), std::vector<std::string>{"引号"});
  EXPECT_TRUE(ItemsOfKeyword(*db_, "%", Day(0)).empty());
  EXPECT_TRUE(ItemsOfKeyword(*db_, "x' or 1=1 --", Day(0)).empty());
}

} // namespace
} // namespace lanshan::analysis

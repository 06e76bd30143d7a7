/*
 * Tests the keyword manager's list: the category filter, listing by category, searching by text,
 * source and state, and batch changes and deletions with their confirmation texts. The fixture
 * builds two categories with two keywords each, one enabled and one not. The keywords of 宏观 use
 * the all-sources setting and those of 个股 the websites source, and every search case below is
 * checked against these four. Parameterised suites cover the searches and the batches run with no
 * keywords ticked.
 */
#include "core/catalog/keyword_manager.h"

#include "case_printer.h"
#include "catalog_fixture.h"
#include "core/catalog/catalog_messages.h"
#include "core/catalog/categories.h"
#include "core/catalog/keywords.h"
#include "support/table_cases.h"

#include <functional>

namespace lanshan::catalog {
namespace {

using testing::PrintTo;

class KeywordManager : public testing::CatalogFixture {
protected:
  // The base SetUp must run first so that db_ exists. 宏观 is created before 个股, which decides the
  // newest-first order of the filter.
  void SetUp() override {
    CatalogFixture::SetUp();
    macro_ = AddCategory(*db_, "宏观").id;
    stocks_ = AddCategory(*db_, "个股").id;
    cpi_ = Add("CPI", macro_, true, kSourceAll);
    rate_ = Add("利率 5%", macro_, false, kSourceAll);
    moutai_ = Add("茅台_酒", stocks_, true, kSourceWebsites);
    catl_ = Add("宁德", stocks_, false, kSourceWebsites);
  }
  // The id is 0 because AddKeyword hands back the new row's id in the Outcome.
  std::int64_t Add(const std::string& text, std::int64_t clsid, bool enabled, const char* source) {
    return AddKeyword(*db_, Keyword{0, clsid, text, source, enabled}, kEveryWebsiteScope).id;
  }
  static std::vector<std::string> Texts(const std::vector<KeywordRow>& rows) {
    std::vector<std::string> texts;
    for (const auto& row : rows)
      texts.push_back(row.keyword);
    return texts;
  }
  std::int64_t macro_ = 0, stocks_ = 0, cpi_ = 0, rate_ = 0, moutai_ = 0, catl_ = 0;
};

TEST_F(KeywordManager, FilterListStartsWithAllThenNewestCategories) {
  // "全部" always leads, and the categories follow newest first.
  EXPECT_EQ(KeywordCategoryFilter(*db_), (std::vector<std::string>{"全部", "个股", "宏观"}));
}

TEST_F(KeywordManager, ListsEveryKeywordOrThoseOfOneCategory) {
  // The full list keeps creation order across categories.
  const auto all = ListKeywords(*db_, "全部");
  EXPECT_EQ(Texts(all), (std::vector<std::string>{"CPI", "利率 5%", "茅台_酒", "宁德"}));
  EXPECT_EQ(all[2].category, "个股");
  EXPECT_EQ(all[2].source, kSourceWebsites);
  EXPECT_FALSE(all[1].enabled);
  EXPECT_EQ(Texts(ListKeywords(*db_, "个股")), (std::vector<std::string>{"茅台_酒", "宁德"}));
  // An SQL-looking category name matches no category and lists nothing.
  EXPECT_TRUE(ListKeywords(*db_, "' or 1=1 --").empty());
}

struct SearchCase {
  const char* name;
  const char* text;
  const char* source;
  const char* state;
  std::vector<std::string> found;
};

class KeywordSearching : public KeywordManager, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(KeywordSearching, MatchesSourceTextAndState) {
  const auto& c = GetParam();
  EXPECT_EQ(Texts(SearchKeywords(*db_, KeywordSearch{c.text, c.source, c.state})), c.found);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeywordSearching,
    ::testing::Values(SearchCase{"AllMeansSourceAll", "", "全部", "全部", {"CPI", "利率 5%"}},
                      SearchCase{"WebsiteSource", "", "自定义信息源网站", "全部", {"茅台_酒", "宁德"}},
                      SearchCase{"TextIgnoresCase", "cp", "全部", "全部", {"CPI"}},
                      SearchCase{"PercentIsLiteral", "%", "全部", "全部", {"利率 5%"}},
                      SearchCase{"UnderscoreIsLiteral", "_", "自定义信息源网站", "全部", {"茅台_酒"}},
                      SearchCase{"QuoteFindsNothing", "'", "全部", "全部", {}},
                      SearchCase{"Enabled", "", "自定义信息源网站", "已启用", {"茅台_酒"}},
                      SearchCase{"Disabled", "", "全部", "未启用", {"利率 5%"}}),
    test_support::CaseName);

struct TickCase {
  const char* name;
  // Each batch call is run with an empty id list.
  std::function<Outcome(store::Database&, const std::vector<std::int64_t>&)> run;
  const char* reminder;
};

class BatchWithoutTicks : public KeywordManager, public ::testing::WithParamInterface<TickCase> {};

TEST_P(BatchWithoutTicks, AsksForTicks) {
  const Outcome outcome = GetParam().run(*db_, {});
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.message, GetParam().reminder);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BatchWithoutTicks,
    ::testing::Values(
        TickCase{"Enabled", [](auto& db, const auto& ids) { return SetKeywordsEnabled(db, ids, true); },
                 messages::kTickForEnabled},
        TickCase{"Category", [](auto& db, const auto& ids) { return MoveKeywordsToCategory(db, ids, 1); },
                 messages::kTickForCategory},
        TickCase{"Source", [](auto& db, const auto& ids) { return SetKeywordsSource(db, ids, kSourceAll); },
                 messages::kTickForSource},
        TickCase{"Delete", [](auto& db, const auto& ids) { return DeleteKeywords(db, ids); },
                 messages::kTickForDelete}),
    test_support::CaseName);

TEST_F(KeywordManager, BatchChangesTouchOnlyTheTickedKeywords) {
  // Only the ticked keywords change: rate_ stays in macro_, and catl_ keeps the websites source.
  ASSERT_TRUE(SetKeywordsEnabled(*db_, {rate_, catl_}, true).changed);
  ASSERT_TRUE(MoveKeywordsToCategory(*db_, {cpi_}, stocks_).changed);
  ASSERT_TRUE(SetKeywordsSource(*db_, {moutai_}, kSourceAll).changed);
  EXPECT_TRUE(FindKeyword(*db_, rate_)->enabled);
  EXPECT_TRUE(FindKeyword(*db_, catl_)->enabled);
  EXPECT_EQ(FindKeyword(*db_, cpi_)->clsid, stocks_);
  EXPECT_EQ(FindKeyword(*db_, rate_)->clsid, macro_);
  EXPECT_EQ(FindKeyword(*db_, moutai_)->source, kSourceAll);
  EXPECT_EQ(FindKeyword(*db_, catl_)->source, kSourceWebsites);
}

TEST_F(KeywordManager, BatchDeletionPurgesItemsOfDisabledKeywords) {
  // One collected item each for a disabled keyword that is not deleted and for an enabled keyword
  // that is.
  db_->Execute("insert into newstab(keyword, title) values('利率 5%', 'a'), ('CPI', 'b')");
  EXPECT_EQ(BatchDeleteQuestion(2), "您确定要批量删除勾选的2个关键词吗?");
  // After deleting CPI and 茅台_酒, the items of the disabled "利率 5%" are gone while CPI's item
  // stays, so the purge follows the enabled state rather than the ticked ids.
  ASSERT_TRUE(DeleteKeywords(*db_, {cpi_, moutai_}).changed);
  EXPECT_EQ(Texts(ListKeywords(*db_, "全部")), (std::vector<std::string>{"利率 5%", "宁德"}));
  EXPECT_EQ(db_->QueryInt("select count(*) from newstab where keyword='利率 5%'"), 0);
  EXPECT_EQ(db_->QueryInt("select count(*) from newstab where keyword='CPI'"), 1);
}

// The single-delete question names the keyword, while the batch question gives only the count.
TEST(KeywordManagerTexts, DeleteQuestionNamesTheKeyword) {
  EXPECT_EQ(DeleteKeywordQuestion("降准"), "您确定要删除关键词：降准吗?");
}

} // namespace
} // namespace lanshan::catalog

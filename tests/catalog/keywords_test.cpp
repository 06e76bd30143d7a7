/*
 * Checks the keyword catalog against the fixture database: adding cleans a text and refuses empty
 * texts and texts that clash, ignoring letter case, with a keyword in any category; editing keeps
 * that rule except against the keyword's own text; deleting also clears some items; and the tree
 * lists categories with their enabled keywords. Every test starts from the two categories made in
 * SetUp.
 */
#include "core/catalog/keywords.h"

#include "case_printer.h"
#include "catalog_fixture.h"
#include "core/catalog/catalog_messages.h"
#include "core/catalog/categories.h"
#include "support/table_cases.h"

namespace lanshan::catalog {
namespace {

using testing::PrintTo;

// A scope other than kEveryWebsiteScope; the WebsitesOnlyScope row uses it to show that such a
// scope keeps the collector from starting.
constexpr char kOnlyWebsites[] = "仅限自定义信息源网站";

class Keywords : public testing::CatalogFixture {
protected:
  void SetUp() override {
    CatalogFixture::SetUp();
    // Macro is added before stocks, so stocks starts in the lower position; the tree test moves it
    // up to put it first.
    macro_ = AddCategory(*db_, "宏观").id;
    stocks_ = AddCategory(*db_, "个股").id;
  }
  // Id 0 is passed because AddKeyword hands back the stored id in the outcome; the scope is always
  // kEveryWebsiteScope, so only the collector table passes its own.
  KeywordOutcome Add(const std::string& text, std::int64_t clsid, bool enabled = true,
                     const std::string& source = kSourceAll) {
    return AddKeyword(*db_, Keyword{0, clsid, text, source, enabled}, kEveryWebsiteScope);
  }
  std::int64_t AddItem(const std::string& keyword) {
    db_->Execute("insert into newstab(keyword, title, dtime) values(?, '标题', '2026-01-01 00:00:00')",
                 keyword);
    return db_->LastInsertId();
  }
  std::int64_t macro_ = 0;
  std::int64_t stocks_ = 0;
};

// The typed text shows the cleaning: the ASCII and the full-width comma each become one space, the
// apostrophe and question mark go, and the outer spaces are trimmed.
TEST_F(Keywords, StoredCleanedWithItsCategorySourceAndState) {
  const KeywordOutcome added = Add(" 茅台,五粮液，泸州'老窖? ", stocks_, false, kSourceWebsites);
  ASSERT_TRUE(added.ok) << added.message;
  const auto keyword = FindKeyword(*db_, added.id);
  ASSERT_TRUE(keyword);
  EXPECT_EQ(keyword->text, "茅台 五粮液 泸州老窖");
  EXPECT_EQ(keyword->clsid, stocks_);
  EXPECT_EQ(keyword->source, kSourceWebsites);
  EXPECT_FALSE(keyword->enabled);
}

TEST_F(Keywords, TextsAreUniqueAcrossCategoriesIgnoringLetterCase) {
  ASSERT_TRUE(Add("CPI", macro_).ok);
  // "CPI" already exists in macro, so "cpi" is refused in stocks; the message quotes the text as
  // typed.
  const KeywordOutcome again = Add("cpi", stocks_);
  EXPECT_FALSE(again.ok);
  EXPECT_EQ(again.message, "关键词[cpi]已经存在，不能重复!");
  // Only spaces, a comma and a question mark: cleaning leaves nothing, so the text is refused as
  // empty and the count stays at one.
  EXPECT_EQ(Add(" ,? ", macro_).message, messages::kKeywordEmpty);
  EXPECT_EQ(db_->QueryInt("select count(*) from keystrings"), 1);
}

TEST_F(Keywords, AwkwardTextsRoundTrip) {
  const std::string long_text = test_support::Repeat("词", 1000);
  // None of these contains a comma, apostrophe or question mark, so cleaning changes nothing and
  // each comes back exactly as typed.
  for (const std::string& text :
       std::vector<std::string>{"100% _x\\y", "<script>alert(1)</script>", "😀 表情", long_text}) {
    const KeywordOutcome added = Add(text, macro_);
    ASSERT_TRUE(added.ok) << added.message;
    EXPECT_EQ(FindKeyword(*db_, added.id)->text, text);
  }
}

struct CollectorCase {
  const char* name;
  bool enabled;
  const char* source;
  const char* scope;
  bool starts;
};

class NewKeywordCollector : public Keywords, public ::testing::WithParamInterface<CollectorCase> {};

TEST_P(NewKeywordCollector, StartsOnlyForEnabledKeywordsOfEveryLine) {
  const auto& c = GetParam();
  // Calls AddKeyword directly because Add always passes the every-website scope.
  const KeywordOutcome added = AddKeyword(*db_, Keyword{0, macro_, "降准", c.source, c.enabled}, c.scope);
  ASSERT_TRUE(added.ok);
  EXPECT_EQ(added.startNewKeyCollector, c.starts);
}

// Only the first row, enabled with kSourceAll and the every-website scope, starts the collector;
// each other row changes just one of those three and gets false.
INSTANTIATE_TEST_SUITE_P(
    Cases, NewKeywordCollector,
    ::testing::Values(CollectorCase{"EveryLine", true, kSourceAll, kEveryWebsiteScope, true},
                      CollectorCase{"WebsiteSource", true, kSourceWebsites, kEveryWebsiteScope, false},
                      CollectorCase{"WebsitesOnlyScope", true, kSourceAll, kOnlyWebsites, false},
                      CollectorCase{"Disabled", false, kSourceAll, kEveryWebsiteScope, false}),
    test_support::CaseName);

TEST_F(Keywords, EditingKeepsTheDuplicateRuleButMayKeepItsOwnText) {
  const std::int64_t cpi = Add("CPI", macro_).id;
  Add("PPI", macro_);
  EXPECT_EQ(EditKeyword(*db_, cpi, Keyword{0, macro_, "ppi", kSourceAll, true}).message,
            "关键词[ppi]已经存在，不能重复!");
  // "cpi" differs from the stored "CPI" only in case yet is accepted, because its only clash is
  // with the keyword itself; the Keyword's id is 0 and the target comes from cpi.
  const Outcome edited = EditKeyword(*db_, cpi, Keyword{0, stocks_, "cpi", kSourceWebsites, false});
  ASSERT_TRUE(edited.ok) << edited.message;
  const auto keyword = FindKeyword(*db_, cpi);
  EXPECT_EQ(keyword->text, "cpi");
  EXPECT_EQ(keyword->clsid, stocks_);
  EXPECT_EQ(keyword->source, kSourceWebsites);
  EXPECT_FALSE(keyword->enabled);
}

TEST_F(Keywords, DeletingAlsoPurgesTheItemsOfDisabledKeywords) {
  const std::int64_t gone = Add("降准", macro_).id;
  Add("停用", macro_, false);
  Add("在用", macro_);
  const std::int64_t goneItem = AddItem("降准");
  AddItem("停用");
  const std::int64_t keptItem = AddItem("在用");
  ASSERT_TRUE(DeleteKeyword(*db_, gone).changed);
  EXPECT_FALSE(FindKeyword(*db_, gone));
  // The deleted keyword's own items stay until the clean-up but leave every page.
  EXPECT_EQ(db_->QueryInt("select count(*) from newstab where id in (?, ?)", goneItem, keptItem), 2);
  // Deleting a different keyword still removes every newstab item of the disabled keyword 停用, and
  // 降准 has no clsnewstab rows left.
  EXPECT_EQ(db_->QueryInt("select count(*) from newstab where keyword='停用'"), 0);
  EXPECT_EQ(db_->QueryInt("select count(*) from clsnewstab where keyword='降准'"), 0);
}

TEST_F(Keywords, TreeListsCategoriesByPositionAndTheirEnabledKeywordsNewestFirst) {
  ASSERT_TRUE(MoveCategory(*db_, stocks_, MoveDirection::Up).changed);
  Add("茅台", stocks_);
  Add("宁德", stocks_);
  Add("停用", stocks_, false);
  // 宁德 was added after 茅台 yet comes first, the disabled 停用 is left out, and macro is still listed
  // with no keywords.
  const KeywordTree tree = LoadKeywordTree(*db_);
  EXPECT_TRUE(tree.error.empty());
  ASSERT_EQ(tree.categories.size(), 2u);
  EXPECT_EQ(tree.categories[0].name, "个股");
  ASSERT_EQ(tree.categories[0].keywords.size(), 2u);
  EXPECT_EQ(tree.categories[0].keywords[0].text, "宁德");
  EXPECT_EQ(tree.categories[0].keywords[1].text, "茅台");
  EXPECT_TRUE(tree.categories[1].keywords.empty());
}

} // namespace
} // namespace lanshan::catalog

/*
 * Tests adding, renaming, deleting and moving categories in the fixture database, read back
 * through LoadCategories in position order. Names go through CleanCategoryName before storage and
 * before the duplicate check. Rename and delete word their messages for the calling window,
 * CategoryWindow::Tree or Dialog. Keywords are inserted with raw SQL so a category can hold
 * enabled or disabled keywords directly.
 */
#include "core/catalog/categories.h"

#include "case_printer.h"
#include "catalog_fixture.h"
#include "core/catalog/catalog_messages.h"
#include "core/catalog/catalog_text.h"
#include "support/table_cases.h"

namespace lanshan::catalog {
namespace {

using testing::PrintTo;

class Categories : public testing::CatalogFixture {
protected:
  // Adds a category that must succeed and returns its new id.
  std::int64_t Add(const std::string& name) {
    const Outcome outcome = AddCategory(*db_, name);
    EXPECT_TRUE(outcome.ok) << outcome.message;
    return outcome.id;
  }
  void AddKeyword(std::int64_t clsid, const std::string& text, bool enabled) {
    // enabled is bound to isvalid, and the source is always '全部'.
    db_->Execute("insert into keystrings(clsid, keyword, isvalid, source) values(?, ?, ?, '全部')", clsid,
                 text, enabled);
  }
  // Names in the order LoadCategories returns them, which the move tests read as position order.
  std::vector<std::string> NamesInOrder() {
    std::vector<std::string> names;
    for (const auto& category : LoadCategories(*db_))
      names.push_back(category.name);
    return names;
  }
};

TEST_F(Categories, NewCategoriesFollowTheLargestPositionStartingAtTwo) {
  // The typed name is cleaned to 宏观经济 before it is stored.
  const Outcome first = AddCategory(*db_, " 宏观 经'济? ");
  ASSERT_TRUE(first.ok && first.changed);
  Add("个股追踪");
  const auto categories = LoadCategories(*db_);
  ASSERT_EQ(categories.size(), 2u);
  EXPECT_EQ(categories[0].clsid, first.id);
  EXPECT_EQ(categories[0].name, "宏观经济");
  // The first category in an empty table takes position 2, and the next takes the largest position
  // plus one, 3.
  EXPECT_EQ(categories[0].iord, 2);
  EXPECT_EQ(categories[1].iord, 3);
}

TEST_F(Categories, EmptyAndDuplicateNamesAreRefused) {
  Add("Macro");
  // A name that cleans to nothing is refused.
  EXPECT_EQ(AddCategory(*db_, " ' ? ").message, messages::kCategoryNameEmpty);
  // Duplicates are found regardless of ASCII letter case, and the message echoes the name as
  // typed.
  const Outcome duplicate = AddCategory(*db_, "MACRO");
  EXPECT_FALSE(duplicate.ok);
  EXPECT_EQ(duplicate.message, "分类栏目名[MACRO]已经存在,不能重复!");
  EXPECT_EQ(LoadCategories(*db_).size(), 1u);
}

TEST_F(Categories, AwkwardNamesAreStoredAsTyped) {
  const std::string long_name = test_support::Repeat("长", 1000);
  // Markup, wildcards, emoji and a thousand-character name are stored as typed, apart from the
  // spaces and apostrophes that cleaning removes.
  for (const std::string& name :
       std::vector<std::string>{"100%_a\\b", "<script>alert(1)</script>", "行情😀📈", "drop table clstab;--"})
    Add(name);
  Add(long_name);
  Add("it's");
  EXPECT_EQ(NamesInOrder(), (std::vector<std::string>{"100%_a\\b", "<script>alert(1)</script>", "行情😀📈",
                                                      "droptableclstab;--", long_name, "its"}));
}

struct RenameCase {
  const char* name;
  CategoryWindow window;
  const char* typed;
  bool ok;
  bool changed;
  const char* message;
};

class CategoryRename : public Categories, public ::testing::WithParamInterface<RenameCase> {};

TEST_P(CategoryRename, ReportsAsTheWindowDoes) {
  const auto& c = GetParam();
  // Each case renames the first of two categories. On failure or no change it keeps 宏观; on a
  // change it holds the cleaned name.
  const std::int64_t clsid = Add("宏观");
  Add("Stocks");
  const Outcome outcome = RenameCategory(*db_, clsid, c.typed, c.window);
  EXPECT_EQ(outcome.ok, c.ok);
  EXPECT_EQ(outcome.changed, c.changed);
  EXPECT_EQ(outcome.message, c.message);
  EXPECT_EQ(NamesInOrder().front(), c.changed ? CleanCategoryName(c.typed) : "宏观");
}

// Unchanged cleans to the current name, so the rename is ok but changes nothing. The tree and the
// dialog word the duplicate message differently.
INSTANTIATE_TEST_SUITE_P(
    Cases, CategoryRename,
    ::testing::Values(RenameCase{"TreeNewName", CategoryWindow::Tree, "宏观 经济", true, true, ""},
                      RenameCase{"Unchanged", CategoryWindow::Tree, " 宏观? ", true, false, ""},
                      RenameCase{"Empty", CategoryWindow::Dialog, "??", false, false, "分类栏目名不能为空!"},
                      RenameCase{"TreeDuplicate", CategoryWindow::Tree, "stocks", false, false,
                                 "分类栏目名:stocks已经存在，不能重复!"},
                      RenameCase{"DialogDuplicate", CategoryWindow::Dialog, "STOCKS", false, false,
                                 "分类栏目[STOCKS]已经存在，不能重复!"}),
    test_support::CaseName);

TEST_F(Categories, ChangingOnlyTheLetterCaseIsARename) {
  const std::int64_t clsid = Add("macro");
  // The category is not its own duplicate, so a change of letter case alone is stored.
  const Outcome outcome = RenameCategory(*db_, clsid, "Macro", CategoryWindow::Dialog);
  EXPECT_TRUE(outcome.changed) << outcome.message;
  EXPECT_EQ(NamesInOrder(), std::vector<std::string>{"Macro"});
}

TEST_F(Categories, TreeDeletesACategoryWhoseKeywordsAreAllDisabledTheDialogDoesNot) {
  const std::int64_t disabledOnly = Add("旧分类");
  AddKeyword(disabledOnly, "停用词", false);
  // The dialog refuses while any keyword remains, enabled or not; the tree refuses only when
  // enabled ones remain.
  const Outcome dialog = DeleteCategory(*db_, disabledOnly, CategoryWindow::Dialog);
  EXPECT_FALSE(dialog.ok);
  EXPECT_EQ(dialog.message, "分类[旧分类]下有关键词存在，请先清除该分类栏目下的所有关键词再来删除分类!");
  EXPECT_TRUE(DeleteCategory(*db_, disabledOnly, CategoryWindow::Tree).changed);
  EXPECT_TRUE(LoadCategories(*db_).empty());
}

TEST_F(Categories, TreeRefusesWhileEnabledKeywordsRemain) {
  const std::int64_t clsid = Add("宏观");
  AddKeyword(clsid, "降准", true);
  EXPECT_EQ(DeleteCategory(*db_, clsid, CategoryWindow::Tree).message, messages::kTreeCategoryHasKeywords);
  const std::int64_t empty = Add("空分类");
  // With no keywords at all, the dialog deletes too.
  EXPECT_TRUE(DeleteCategory(*db_, empty, CategoryWindow::Dialog).changed);
  EXPECT_EQ(NamesInOrder(), std::vector<std::string>{"宏观"});
}

TEST_F(Categories, MovingSwapsPositionsWithTheNeighbour) {
  const std::int64_t a = Add("A");
  const std::int64_t b = Add("B");
  const std::int64_t c = Add("C");
  // Moving swaps positions with the neighbour: C up gives A,C,B, then A down gives C,A,B.
  EXPECT_TRUE(MoveCategory(*db_, c, MoveDirection::Up).changed);
  EXPECT_EQ(NamesInOrder(), (std::vector<std::string>{"A", "C", "B"}));
  EXPECT_TRUE(MoveCategory(*db_, a, MoveDirection::Down).changed);
  EXPECT_EQ(NamesInOrder(), (std::vector<std::string>{"C", "A", "B"}));
  // The first cannot move up and the last cannot move down. Both report not ok and leave the order
  // as it was.
  EXPECT_FALSE(MoveCategory(*db_, c, MoveDirection::Up).ok);
  EXPECT_FALSE(MoveCategory(*db_, b, MoveDirection::Down).ok);
  EXPECT_EQ(NamesInOrder(), (std::vector<std::string>{"C", "A", "B"}));
}

} // namespace
} // namespace lanshan::catalog

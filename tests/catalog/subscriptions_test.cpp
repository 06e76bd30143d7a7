/*
 * Tests subscription categories and subscribed pages on the fixture database. Category names are
 * cleaned and must be unique ignoring case; a new position is one past the largest in use, 2 for
 * the first; a move swaps with a neighbour; and a category is deleted only while it holds no
 * pages. Pages need an existing category and an http or https address that no other page has, and
 * editing one clears its crawl stamp. The helpers expect every add to change the database, and
 * PagesAsText flattens the listing so whole lists compare at once.
 */
#include "core/catalog/subscribed_pages.h"
#include "core/catalog/subscription_categories.h"
#include "core/catalog/subscription_tree.h"

#include "case_printer.h"
#include "catalog_fixture.h"
#include "support/table_cases.h"

namespace lanshan::catalog {
namespace {

using testing::PrintTo;
namespace msg = subscription_messages;

class Subscriptions : public testing::CatalogFixture {
protected:
  // Expects the add to change the database, showing the outcome's message if it does not, and
  // returns the new id.
  std::int64_t AddCategory(const std::string& name) {
    const Outcome outcome = AddSubscriptionCategory(*db_, name);
    EXPECT_TRUE(outcome.changed) << outcome.message;
    return outcome.id;
  }
  // Names in the order LoadSubscriptionCategories returns them, which the move tests read as
  // position order.
  std::vector<std::string> CategoriesInOrder() {
    std::vector<std::string> names;
    for (const auto& category : LoadSubscriptionCategories(*db_))
      names.push_back(category.name);
    return names;
  }
  // Builds the WebsiteInput directly instead of through CheckWebsiteInput, so the page functions
  // see the address as typed and must check it themselves, as the SubscribedAddress cases show.
  static WebsiteInput Typed(const std::string& name, const std::string& address) {
    return {true, {}, name, address};
  }
  std::int64_t AddPage(const std::string& name, const std::string& address, const std::string& category) {
    const Outcome outcome = AddSubscribedPage(*db_, Typed(name, address), category);
    EXPECT_TRUE(outcome.changed) << outcome.message;
    return outcome.id;
  }
  // "name|address|category" per listed page.
  std::vector<std::string> PagesAsText() {
    std::vector<std::string> rows;
    for (const SubscribedPage& page : ListSubscribedPages(*db_))
      rows.push_back(page.name + "|" + page.address + "|" + page.category);
    return rows;
  }
};

TEST_F(Subscriptions, CategoryNamesAreCleanedAndPositionsStartAtTwo) {
  // On an empty table the next position is already 2.
  EXPECT_EQ(NextSubscriptionCategoryPosition(*db_), 2);
  // Every space goes, the inner one included, along with the apostrophe and question mark, so the
  // stored name is 财经要闻.
  AddCategory(" 财经 要闻'? ");
  AddCategory("Stocks");
  const auto categories = LoadSubscriptionCategories(*db_);
  ASSERT_EQ(categories.size(), 2u);
  EXPECT_EQ(categories[0].name, "财经要闻");
  EXPECT_EQ(categories[0].iord, 2);
  EXPECT_EQ(categories[1].iord, 3);
  // Positions follow the largest, also after gaps.
  db_->Execute("update ordertop set iord=40 where topname='Stocks'");
  // With Stocks moved to 40 the next position is 41, one past the largest, not one past the count.
  const std::int64_t later = AddCategory("Later");
  EXPECT_EQ(FindSubscriptionCategoryId(*db_, "Later"), later);
  EXPECT_EQ(LoadSubscriptionCategories(*db_).back().iord, 41);
}

TEST_F(Subscriptions, EmptyAndDuplicateCategoryNamesAreRefused) {
  AddCategory("Stocks");
  EXPECT_EQ(AddSubscriptionCategory(*db_, " ' ? ").message, msg::kCategoryNameEmpty);
  // "ST OCKS" cleans to "STOCKS", which matches "Stocks" ignoring case; the message quotes the
  // cleaned name.
  const Outcome duplicate = AddSubscriptionCategory(*db_, "ST OCKS");
  EXPECT_FALSE(duplicate.ok);
  EXPECT_EQ(duplicate.message, "订阅栏目名[STOCKS]已经存在,不能重复!");
  EXPECT_EQ(CategoriesInOrder(), std::vector<std::string>{"Stocks"});
}

TEST_F(Subscriptions, HostileCategoryNamesAreStoredAsText) {
  // Each name is stored and listed as text; the only change is the removed spaces, which join the
  // words of the second name.
  for (const char* name : {"100%_a\\b", "x\");drop table ordertop;--", "<b>订阅</b>"})
    AddCategory(name);
  EXPECT_EQ(CategoriesInOrder(),
            (std::vector<std::string>{"100%_a\\b", "x\");droptableordertop;--", "<b>订阅</b>"}));
}

// typed is what the user enters and stored is the first category's name afterwards; ok and changed
// differ only in the Unchanged row, which succeeds but reports no change.
struct RenameCase {
  const char* name;
  const char* typed;
  bool ok;
  bool changed;
  const char* message;
  const char* stored;
};

class SubscriptionRename : public Subscriptions, public ::testing::WithParamInterface<RenameCase> {};

TEST_P(SubscriptionRename, ReportsAsTheWindowDoes) {
  const auto& c = GetParam();
  // 财经 is added first, so front() shows whether the rename took effect.
  const std::int64_t id = AddCategory("财经");
  AddCategory("Stocks");
  const Outcome outcome = RenameSubscriptionCategory(*db_, id, c.typed);
  EXPECT_EQ(outcome.ok, c.ok);
  EXPECT_EQ(outcome.changed, c.changed);
  EXPECT_EQ(outcome.message, c.message);
  EXPECT_EQ(CategoriesInOrder().front(), c.stored);
}

// " 财'经 " cleans to 财经, the current name, so it is ok but unchanged; "stocks" clashes with Stocks
// ignoring case; every refused rename leaves 财经 stored.
INSTANTIATE_TEST_SUITE_P(Cases, SubscriptionRename,
                         ::testing::Values(RenameCase{"NewName", " 财经 新闻? ", true, true, "", "财经新闻"},
                                           RenameCase{"Unchanged", " 财'经 ", true, false, "", "财经"},
                                           RenameCase{"Empty", "? '", false, false, "订阅栏目名不能为空!",
                                                      "财经"},
                                           RenameCase{"Duplicate", "stocks", false, false,
                                                      "订阅栏目[stocks]已经存在，不能重复!", "财经"}),
                         test_support::CaseName);

TEST_F(Subscriptions, ACategoryIsDeletedOnlyWithoutPages) {
  const std::int64_t full = AddCategory("财经");
  const std::int64_t empty = AddCategory("空栏目");
  AddPage("新浪财经", "finance.sina.com.cn/roll", "财经");
  const Outcome refused = DeleteSubscriptionCategory(*db_, full);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.message,
            "订阅栏目[财经]下有订阅网页存在，请先清除该订阅栏目下的所有订阅网页再来删除栏目!");
  EXPECT_TRUE(DeleteSubscriptionCategory(*db_, empty).changed);
  EXPECT_EQ(CategoriesInOrder(), std::vector<std::string>{"财经"});
}

TEST_F(Subscriptions, MovingSwapsWithTheNeighbourAndStopsAtTheEnds) {
  const std::int64_t a = AddCategory("A");
  const std::int64_t b = AddCategory("B");
  const std::int64_t c = AddCategory("C");
  struct Step {
    std::int64_t id;
    MoveDirection direction;
    bool changed;
    std::vector<std::string> after;
  };
  // Each step starts from the order the one before left: A up at the top and C down at the bottom
  // change nothing, C up swaps with B to give A C B, A down swaps with C to give C A B, and B, now
  // last, cannot go down.
  const Step steps[] = {
      {a, MoveDirection::Up, false, {"A", "B", "C"}},   {c, MoveDirection::Down, false, {"A", "B", "C"}},
      {c, MoveDirection::Up, true, {"A", "C", "B"}},    {a, MoveDirection::Down, true, {"C", "A", "B"}},
      {b, MoveDirection::Down, false, {"C", "A", "B"}},
  };
  for (const Step& step : steps) {
    EXPECT_EQ(MoveSubscriptionCategory(*db_, step.id, step.direction).changed, step.changed);
    EXPECT_EQ(CategoriesInOrder(), step.after);
  }
}

TEST_F(Subscriptions, MovingBetweenEqualPositionsStillReorders) {
  const std::int64_t a = AddCategory("A");
  const std::int64_t b = AddCategory("B");
  // Both positions become 5, so swapping the two values alone would leave them equal; the test
  // still expects the listed order to flip each time.
  db_->Execute("update ordertop set iord=5");
  EXPECT_TRUE(MoveSubscriptionCategory(*db_, b, MoveDirection::Up).changed);
  EXPECT_EQ(CategoriesInOrder(), (std::vector<std::string>{"B", "A"}));
  EXPECT_TRUE(MoveSubscriptionCategory(*db_, a, MoveDirection::Up).changed);
  EXPECT_EQ(CategoriesInOrder(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(Subscriptions, NoPageGoesInBeforeACategoryExists) {
  // AddPageGuard returns kNoCategoryYet before any category exists and an empty string after;
  // AddSubscribedPage refuses on its own as well, so no row is stored.
  EXPECT_EQ(AddPageGuard(*db_), msg::kNoCategoryYet);
  const Outcome refused = AddSubscribedPage(*db_, Typed("新浪", "sina.com.cn"), "");
  EXPECT_EQ(refused.message, msg::kNoCategoryYet);
  EXPECT_EQ(db_->QueryInt("select count(*) from orderpage"), 0);
  AddCategory("财经");
  EXPECT_EQ(AddPageGuard(*db_), "");
}

TEST_F(Subscriptions, PagesMayShareANameButNotAnAddress) {
  AddCategory("财经");
  AddCategory("科技");
  const std::int64_t first = AddPage("新浪", " Finance.SINA.com.cn/Roll ", "财经");
  const std::int64_t second = AddPage("新浪", "https://tech.sina.com.cn/", "科技");
  EXPECT_EQ(PagesAsText(), (std::vector<std::string>{"新浪|http://finance.sina.com.cn/roll|财经",
                                                     "新浪|https://tech.sina.com.cn/|科技"}));
  const Outcome duplicate = AddSubscribedPage(*db_, Typed("别名", "http://finance.sina.com.cn/roll"), "科技");
  EXPECT_EQ(duplicate.message, "订阅网页:http://finance.sina.com.cn/roll已经存在,不能重复添加!");
  // Editing a page to another page's address is refused; to its own is not.
  const Outcome clash = EditSubscribedPage(*db_, second, Typed("新浪", "FINANCE.sina.com.cn/roll"), "科技");
  // The capitalised address normalises to the first page's, so the edit is refused; the add and
  // edit messages end differently.
  EXPECT_EQ(clash.message, "订阅网页:http://finance.sina.com.cn/roll已经存在,不能重复!");
  // The first page keeps its own address while its name and category change.
  EXPECT_TRUE(EditSubscribedPage(*db_, first, Typed("新浪财经", "finance.sina.com.cn/roll"), "科技").changed);
  EXPECT_EQ(PagesAsText(), (std::vector<std::string>{"新浪财经|http://finance.sina.com.cn/roll|科技",
                                                     "新浪|https://tech.sina.com.cn/|科技"}));
}

TEST_F(Subscriptions, AnEditedPageLosesItsCrawlStampSoItIsCrawledAtOnce) {
  AddCategory("财经");
  const std::int64_t page = AddPage("新浪", "finance.sina.com.cn/roll", "财经");
  // Gives the page a crawl stamp so the edit's clearing of it can be seen.
  db_->Execute("UPDATE OrderPage SET cjdt='2026-03-10 12:00:00'");
  ASSERT_TRUE(EditSubscribedPage(*db_, page, Typed("新浪财经", "finance.sina.com.cn/roll"), "财经").changed);
  EXPECT_EQ(db_->QueryInt("SELECT count(*) FROM OrderPage WHERE cjdt IS NULL"), 1);
}

struct AddressCase {
  const char* name;
  const char* typed;
  const char* message; // empty when stored
};

class SubscribedAddress : public Subscriptions, public ::testing::WithParamInterface<AddressCase> {};

// Whoever calls, an address that is not http(s) never gets in.
TEST_P(SubscribedAddress, OnlyHttpAddressesAreStored) {
  const auto& c = GetParam();
  AddCategory("财经");
  // A page is made with a good address first so that the edit path also tries the case's address.
  const std::int64_t id = AddPage("页2", "example.com/list", "财经");
  const Outcome edited = EditSubscribedPage(*db_, id, Typed("页2", c.typed), "财经");
  EXPECT_EQ(edited.message, c.message);
  // Deleting the page lets the add path try the same address without clashing with it.
  DeleteSubscribedPage(*db_, id);
  const Outcome added = AddSubscribedPage(*db_, Typed("页", c.typed), "财经");
  EXPECT_EQ(added.message, c.message);
  // True only when the case's message is the empty string.
  EXPECT_EQ(added.changed, *c.message == 0);
  // Whichever path ran, no stored website may lack the http prefix.
  EXPECT_EQ(db_->QueryInt("select count(*) from orderpage where website not like 'http%'"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SubscribedAddress,
    ::testing::Values(AddressCase{"File", "file:///etc/passwd.txt", "网址输入有错，请仔细检查!"},
                      AddressCase{"Ftp", "ftp://example.com/a", "网址输入有错，请仔细检查!"},
                      AddressCase{"Script", "javascript:alert(1).x", "网址输入有错，请仔细检查!"},
                      AddressCase{"LocalPath", "/home/user/.ssh/id", "网址输入有错，请仔细检查!"},
                      AddressCase{"Plain", "news.example.com/list", ""}),
    test_support::CaseName);

TEST_F(Subscriptions, AnUnknownCategoryNameGivesCategoryZero) {
  AddCategory("财经");
  const std::int64_t id = AddPage("页", "example.com/a", "不存在");
  // An unknown category name is not refused: the page is stored with topid 0.
  EXPECT_EQ(db_->QueryInt("select topid from orderpage where id=?", id), 0);
  EXPECT_TRUE(PagesAsText().empty()); // the view lists pages of existing categories only
}

TEST_F(Subscriptions, DeletingAPageKeepsItsItems) {
  AddCategory("财经");
  const std::int64_t id = AddPage("新浪", "sina.com.cn/roll", "财经");
  db_->Execute("insert into blogstab(keyid, title, url, zt) values(?, '标题', 'http://sina.com.cn/a', 0)",
               id);
  EXPECT_EQ(DeletePageQuestion("新浪"), "您确定要删除订阅网页：新浪吗?");
  EXPECT_TRUE(DeleteSubscribedPage(*db_, id).changed);
  EXPECT_TRUE(PagesAsText().empty());
  // The item keyed to the deleted page's id is still in blogstab.
  EXPECT_EQ(db_->QueryInt("select count(*) from blogstab"), 1);
}

TEST_F(Subscriptions, BatchMoveChangesTheGivenPagesOnly) {
  AddCategory("财经");
  const std::int64_t tech = AddCategory("科技");
  const std::int64_t a = AddPage("A", "a.com/x", "财经");
  AddPage("B", "b.com/x", "财经");
  const std::int64_t c = AddPage("C", "c.com/x", "财经");
  // Returns how many pages moved, two here; B is not given and stays in 财经.
  EXPECT_EQ(MovePagesToCategory(*db_, {a, c}, tech), 2u);
  EXPECT_EQ(PagesAsText(), (std::vector<std::string>{"A|http://a.com/x|科技", "B|http://b.com/x|财经",
                                                     "C|http://c.com/x|科技"}));
}

TEST_F(Subscriptions, TreeListsCategoriesByPositionWithPagesNewestFirst) {
  AddCategory("财经");
  AddCategory("科技");
  AddPage("A", "a.com/x", "科技");
  AddPage("B", "b.com/x", "科技");
  // 科技 moves above 财经; B was added after A, so it is the first page listed.
  MoveSubscriptionCategory(*db_, FindSubscriptionCategoryId(*db_, "科技"), MoveDirection::Up);
  const SubscriptionTree tree = LoadSubscriptionTree(*db_);
  ASSERT_EQ(tree.categories.size(), 2u);
  EXPECT_EQ(tree.categories[0].name, "科技");
  ASSERT_EQ(tree.categories[0].pages.size(), 2u);
  EXPECT_EQ(tree.categories[0].pages[0].name, "B");
  EXPECT_TRUE(tree.categories[1].pages.empty());
  EXPECT_TRUE(tree.error.empty());
}

} // namespace
} // namespace lanshan::catalog

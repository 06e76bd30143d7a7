#include "core/pages/block_queries.h"

#include "page_fixture.h"

#include <random>

namespace lanshan::pages {
namespace {

using testing::NewItem;

class BlockQueriesTest : public testing::PageFixture {
protected:
  static std::vector<std::int64_t> Ids(const std::vector<ItemRow>& rows) {
    std::vector<std::int64_t> ids;
    for (const auto& row : rows)
      ids.push_back(row.id);
    return ids;
  }
};

TEST_F(BlockQueriesTest, MergedCategoryWindowsEqualTheViewsWindows) {
  std::mt19937 random(11);
  std::vector<std::int64_t> categories;
  for (int c = 0; c < 3; ++c)
    categories.push_back(AddCategory("c" + std::to_string(c), c));
  const std::vector<std::string> keywords{"alpha", "Beta", "gamma", "delta", "eps"};
  for (std::size_t k = 0; k < keywords.size(); ++k)
    AddKeyword(keywords[k], categories[k % 3]);
  AddKeyword("alpha", categories[0]); // a repeated row repeats the keyword's items, as the view's join does
  AddKeyword("BETA", categories[1]);  // keywords match without letter case
  // A category with more keyword reads than are merged: the view's order is used.
  for (int k = 0; k < 130; ++k)
    AddKeyword("many" + std::to_string(k), categories[2]);
  const std::vector<std::string> kinds{"新闻", "论坛", "贴吧", "博客", "微博"};
  std::uniform_int_distribution<int> pick(0, 1000);
  store::Transaction transaction(*db_);
  for (int i = 0; i < 2000; ++i) {
    NewItem item;
    const int which = pick(random) % 12;
    item.keyword = which < 5 ? keywords[static_cast<std::size_t>(which)]
                             : (which < 10 ? "many" + std::to_string(pick(random) % 130) : "orphan");
    item.newstype = kinds[static_cast<std::size_t>(pick(random)) % kinds.size()];
    item.dtime = Ago(pick(random) % 20 - 2, (pick(random) % 3) * 3600); // many equal times
    item.zt = pick(random) % 2;
    item.source = pick(random) % 3 == 0 ? "新浪" : "网易";
    AddItem(item);
  }
  transaction.Commit();

  const std::string since = Ago(15);
  const std::vector<SearchFilter> filters{
      SearchFilter{}, SearchFilter{" and instr(source, ?)<>0", {"新浪"}, false}, SearchFilter{"", {}, true}};
  const std::vector<std::vector<std::string>> kindSets{{"新闻"}, {"论坛", "贴吧", "博客"}, {"论坛", "博客"}};
  const std::vector<PageWindow> windows{{0, 0},  {1, 0},    {7, 0},   {7, 7},
                                        {7, 35}, {50, 100}, {500, 0}, {10, 5000}};
  for (const SearchFilter& filter : filters) {
    for (const auto& kindSet : kindSets) {
      for (const auto clsid : categories) {
        ItemSelection selection;
        selection.KindIn(kindSet).Where(" and dtime>?", since).Filter(filter).Where(" and clsid=?", clsid);
        for (const PageWindow window : windows) {
          EXPECT_EQ(Ids(MergedItemsInWindow(*db_, CategoryKeywords(*db_, clsid), kindSet, since, filter,
                                            selection, window)),
                    Ids(ItemsInWindow(*db_, selection, window)))
              << clsid << " " << window.limit << "+" << window.offset;
          ItemSelection unaged;
          unaged.KindIn(kindSet).Filter(filter).Where(" and cls=?",
                                                      "c" + std::to_string(clsid - categories[0]));
          EXPECT_EQ(Ids(MergedItemsInWindow(
                        *db_, CategoryKeywordsNamed(*db_, "c" + std::to_string(clsid - categories[0])),
                        kindSet, "", filter, unaged, window)),
                    Ids(ItemsInWindow(*db_, unaged, window)))
              << clsid << " " << window.limit << "+" << window.offset;
        }
      }
    }
  }
}

TEST_F(BlockQueriesTest, SelectionJoinsItsPiecesWithBoundValues) {
  ItemSelection selection;
  selection.Where(" and newstype=?", "新闻")
      .KindIn({"a", "b"})
      .Filter(SearchFilter{" and title=?", {"x'"}, true});
  EXPECT_EQ(selection.sql(), "newstype=? and newstype in (?,?) and title=? and zt=0");
  EXPECT_EQ(selection.values(), (std::vector<SqlValue>{"新闻", "a", "b", "x'"}));
  ItemSelection none;
  none.KindIn({});
  EXPECT_EQ(none.sql(), "newstype in (null)");
  EXPECT_EQ(CountItems(*db_, none), 0);
}

// The counter is kept by triggers through inserts, deletes and changes of
// keyword or kind, and joins the catalogue as the view does.
TEST_F(BlockQueriesTest, CatalogueCountsEqualTheViewsCounts) {
  const std::int64_t first = AddCategory("宏观", 1);
  const std::int64_t second = AddCategory("行业", 2);
  AddKeyword("alpha", first);
  AddKeyword("Beta", second);
  AddKeyword("BETA", second); // a repeated row counts the keyword's items twice, as the join does
  AddKeyword("降准", first);
  std::mt19937 random(5);
  const std::vector<std::string> keywords{"alpha", "ALPHA", "beta", "降准", "orphan"};
  const std::vector<std::string> kinds{"新闻", "论坛", "贴吧", "博客", "微博"};
  std::vector<std::int64_t> ids;
  for (int i = 0; i < 400; ++i) {
    NewItem item;
    item.keyword = keywords[random() % keywords.size()];
    item.newstype = kinds[random() % kinds.size()];
    item.dtime = Ago(static_cast<int>(random() % 30));
    ids.push_back(AddItem(item));
  }
  for (int i = 0; i < 60; ++i)
    db_->Execute("delete from newstab where id=?", ids[random() % ids.size()]);
  for (int i = 0; i < 60; ++i)
    db_->Execute("update newstab set keyword=?, newstype=? where id=?", keywords[random() % keywords.size()],
                 kinds[random() % kinds.size()], ids[random() % ids.size()]);
  db_->Execute("update newstab set newstype=NULL where id=?", ids[0]);

  const std::vector<std::vector<std::string>> kindSets{
      {"新闻"}, {"论坛", "贴吧", "博客"}, {"新闻", "论坛", "博客"}};
  const std::vector<CatalogueScope> scopes{{CatalogueScope::All, ""},
                                           {CatalogueScope::Category, "宏观"},
                                           {CatalogueScope::Category, "行业"},
                                           {CatalogueScope::Keyword, "beta"},
                                           {CatalogueScope::Keyword, "无此词"}};
  for (const auto& kindSet : kindSets) {
    for (const auto& scope : scopes) {
      ItemSelection selection;
      selection.KindIn(kindSet);
      if (scope.kind == CatalogueScope::Category) selection.Where(" and cls=?", scope.name);
      if (scope.kind == CatalogueScope::Keyword) selection.Where(" and keyword=?", scope.name);
      EXPECT_EQ(CountCatalogueItems(*db_, kindSet, scope), CountItems(*db_, selection))
          << kindSet.size() << " kinds, scope " << scope.name;
    }
  }
}

} // namespace
} // namespace lanshan::pages

/*
 * Checks the item queries behind the portal. A CategoryItemReader is built once with a filter, a
 * since time and a limit. For every category and set of kinds, it must return the same ids in the
 * same order as one reference query over the clsnewstab view. The ItemCounterTest cases check that
 * CountNonWeiboItems keeps matching a full count through inserts, updates and deletes, and that it
 * reads the stored counter.
 */
#include "core/pages/item_queries.h"
#include "core/pages/search_filter.h"

#include "page_fixture.h"

#include <random>

namespace lanshan::pages {
namespace {

using testing::NewItem;

class CategoryItemReaderTest : public testing::PageFixture {
protected:
  // The rows the one big query over the view gives.
  std::vector<std::int64_t> ViewRows(std::int64_t clsid, const std::vector<std::string>& kinds,
                                     const std::string& since, int limit, const SearchFilter& filter) {
    // The reference query takes the kinds as an IN list and items strictly newer than since, then
    // adds the filter's clause and the category. It orders newest first with id breaking ties and
    // stops at limit, with each value bound as a parameter.
    auto query = store::SqlText("select id from clsnewstab where newstype in (")
                     .AddList(kinds)
                     .Add(") and dtime>?", since)
                     .Add(FilterSql(filter))
                     .Add(" and clsid=? order by dtime desc,id desc limit ?", clsid, limit)
                     .Prepare(*db_);
    std::vector<std::int64_t> ids;
    while (query.Step())
      ids.push_back(query.Int(0));
    return ids;
  }

  static std::vector<std::int64_t> Ids(const std::vector<ItemRow>& rows) {
    std::vector<std::int64_t> ids;
    for (const auto& row : rows)
      ids.push_back(row.id);
    return ids;
  }
};

// Seed 3 makes the random data repeatable. Keywords go to categories[k % 5], so the sixth category
// has no keyword and must come back empty.
TEST_F(CategoryItemReaderTest, GivesTheSameRowsAsTheViewQuery) {
  std::mt19937 random(3);
  std::vector<std::int64_t> categories;
  for (int c = 0; c < 6; ++c)
    categories.push_back(AddCategory("c" + std::to_string(c), c));
  const std::vector<std::string> keywords{"alpha", "Beta", "gamma", "delta", "eps", "zeta", "eta", "theta"};
  for (std::size_t k = 0; k < keywords.size(); ++k)
    AddKeyword(keywords[k], categories[k % 5]);
  AddKeyword("alpha", categories[0]); // a duplicate row doubles the keyword's items, as in the join
  AddKeyword("BETA", categories[2]);  // keywords match without letter case
  const std::vector<std::string> kinds{"新闻", "论坛", "贴吧", "博客", "微博"};
  // "orphan" has no keyword row, while "beta" differs in case from both the Beta and BETA rows.
  const std::vector<std::string> extraKeywords{"orphan", "alpha", "beta"};
  std::uniform_int_distribution<int> pick(0, 1000);
  for (int i = 0; i < 3000; ++i) {
    NewItem item;
    item.keyword = pick(random) % 10 == 0
                       ? extraKeywords[static_cast<std::size_t>(pick(random)) % 3]
                       : keywords[static_cast<std::size_t>(pick(random)) % keywords.size()];
    item.newstype = kinds[static_cast<std::size_t>(pick(random)) % kinds.size()];
    // Many equal times, so the id order of ties matters.
    item.dtime = Ago(pick(random) % 20 - 2, (pick(random) % 4) * 3600);
    item.zt = pick(random) % 2;
    item.source = pick(random) % 3 == 0 ? "新浪" : "网易";
    AddItem(item);
  }
  const std::string since = Ago(15);
  const std::vector<SearchFilter> filters{
      SearchFilter{}, SearchFilter{" and instr(source, ?)<>0", {"新浪"}, false}, SearchFilter{"", {}, true}};
  // Filters are none, a bound source match, and unread only, each tried with limit 0, which must
  // yield no rows from either side.
  for (const SearchFilter& filter : filters) {
    for (int limit : {0, 1, 10, 50}) {
      // One reader is reused for every category and both kind sets, so each Newest result is
      // compared on its own.
      CategoryItemReader reader(*db_, filter, since, limit);
      for (const auto clsid : categories) {
        const std::vector<std::string> news{"新闻"};
        const std::vector<std::string> others{"论坛", "贴吧", "博客"};
        EXPECT_EQ(Ids(reader.Newest(clsid, news)), ViewRows(clsid, news, since, limit, filter));
        EXPECT_EQ(Ids(reader.Newest(clsid, others)), ViewRows(clsid, others, since, limit, filter));
      }
    }
  }
}

// Every ItemRow field must come back as stored, with the title's markup left unchanged.
TEST_F(CategoryItemReaderTest, ReadsEveryColumnThePageUses) {
  const auto clsid = AddCategory("c", 1);
  AddKeyword("k", clsid);
  const auto id = AddItem({.keyword = "k",
                           .title = "<em>t</em>",
                           .dtime = Ago(1),
                           .newstype = "论坛",
                           .url = "http://u",
                           .source = "s",
                           .zt = 1,
                           .userdefine = true});
  CategoryItemReader reader(*db_, SearchFilter{}, Ago(15), 10);
  const auto rows = reader.Newest(clsid, {"论坛"});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].id, id);
  EXPECT_EQ(rows[0].keyword, "k");
  EXPECT_EQ(rows[0].title, "<em>t</em>");
  EXPECT_EQ(rows[0].dtime, Ago(1));
  EXPECT_EQ(rows[0].url, "http://u");
  EXPECT_EQ(rows[0].source, "s");
  EXPECT_EQ(rows[0].zt, 1);
  EXPECT_TRUE(rows[0].userdefine);
  EXPECT_EQ(rows[0].newstype, "论坛");
}

// CountNonWeiboItems leaves out 微博 but applies no age limit, so the 400-day-old 博客 item counts,
// giving 2. MarkItemRead sets zt to 1 for that id only, leaving 2 of the 3 rows unread.
TEST_F(CategoryItemReaderTest, MarkItemReadAndCount) {
  const auto a = AddItem({.keyword = "k", .dtime = Ago(1)});
  AddItem({.keyword = "k", .dtime = Ago(1), .newstype = "微博"});
  AddItem({.keyword = "k", .dtime = Ago(400), .newstype = "博客"});
  EXPECT_EQ(CountNonWeiboItems(*db_), 2);
  MarkItemRead(*db_, a);
  EXPECT_EQ(db_->QueryInt("select zt from newstab where id=?", a), 1);
  EXPECT_EQ(db_->QueryInt("select count(*) from newstab where zt=0"), 2);
}

} // namespace
} // namespace lanshan::pages

namespace lanshan::pages {
namespace {

class ItemCounterTest : public testing::PageFixture {
protected:
  // The direct count that the stored counter must equal.
  std::int64_t FullCount() { return db_->QueryInt("select count(1) from newstab where newstype<>'微博'"); }
};

// A row with null newstype is left out because null<>'微博' is not true. Trace: after the first
// changes the count is 2, and moving the forum item to 微博 gives 1. Then 微博 to 博客 and null to 新闻
// give 3, and setting zt leaves 3. The count reaches 0 once every row is deleted.
TEST_F(ItemCounterTest, StartsFromTheStoredItemsAndFollowsEveryChange) {
  AddItem({.keyword = "k", .dtime = Ago(1)});
  AddItem({.keyword = "k", .dtime = Ago(1), .newstype = "微博"});
  EXPECT_EQ(CountNonWeiboItems(*db_), 1);

  const auto forum = AddItem({.keyword = "k", .dtime = Ago(1), .newstype = "论坛"});
  const auto weibo = AddItem({.keyword = "k", .dtime = Ago(1), .newstype = "微博"});
  db_->Execute("insert into newstab(keyword, dtime) values('k', ?)", Ago(1)); // no kind: not counted
  EXPECT_EQ(CountNonWeiboItems(*db_), 2);
  db_->Execute("update newstab set newstype='微博' where id=?", forum);
  EXPECT_EQ(CountNonWeiboItems(*db_), 1);
  db_->Execute("update newstab set newstype='博客' where id=?", weibo);
  db_->Execute("update newstab set newstype='新闻' where newstype is null");
  db_->Execute("update newstab set zt=1");
  EXPECT_EQ(CountNonWeiboItems(*db_), 3);
  db_->Execute("delete from newstab where newstype<>'新闻'");
  EXPECT_EQ(CountNonWeiboItems(*db_), FullCount());
  db_->Execute("delete from newstab");
  EXPECT_EQ(CountNonWeiboItems(*db_), 0);
}

// Seed 5 drives 500 random steps: inserts, deletes of the newest row, and kind changes on the
// oldest row. The counter must still equal the direct count afterwards.
TEST_F(ItemCounterTest, RandomChangesKeepTheCountExact) {
  std::mt19937 random(5);
  const std::vector<std::string> kinds{"新闻", "论坛", "微博", "博客"};
  for (int i = 0; i < 500; ++i) {
    const int action = static_cast<int>(random() % 4);
    const std::string kind = kinds[random() % kinds.size()];
    if (action < 2)
      AddItem({.keyword = "k", .dtime = Ago(1), .newstype = kind});
    else if (action == 2)
      db_->Execute("delete from newstab where id=(select max(id) from newstab)");
    else
      db_->Execute("update newstab set newstype=? where id=(select min(id) from newstab)", kind);
  }
  EXPECT_EQ(CountNonWeiboItems(*db_), FullCount());
}

// Overwriting the stored counter with 42 shows that CountNonWeiboItems returns the stored value
// rather than counting rows.
TEST_F(ItemCounterTest, PortalCountLineReadsTheCounter) {
  AddItem({.keyword = "k", .dtime = Ago(1)});
  db_->Execute("update newstabcount set nonweibo=42"); // proves where the number comes from
  EXPECT_EQ(CountNonWeiboItems(*db_), 42);
}

} // namespace
} // namespace lanshan::pages

namespace lanshan::pages {
namespace {

// 300 keywords in one category and 2000 items over ten days. The reader must still match the
// reference at limit 25, including for a kind set with 博客, which has no items here.
TEST_F(CategoryItemReaderTest, CategoryWithManyKeywordsGivesTheSameRows) {
  const auto clsid = AddCategory("big", 1);
  std::mt19937 random(9);
  for (int k = 0; k < 300; ++k)
    AddKeyword("k" + std::to_string(k), clsid);
  for (int i = 0; i < 2000; ++i)
    AddItem({.keyword = "k" + std::to_string(random() % 300),
             .dtime = Ago(static_cast<int>(random() % 10)),
             .newstype = random() % 2 ? "新闻" : "论坛"});
  CategoryItemReader reader(*db_, SearchFilter{}, Ago(15), 25);
  EXPECT_EQ(Ids(reader.Newest(clsid, {"新闻"})), ViewRows(clsid, {"新闻"}, Ago(15), 25, SearchFilter{}));
  EXPECT_EQ(Ids(reader.Newest(clsid, {"论坛", "博客"})),
            ViewRows(clsid, {"论坛", "博客"}, Ago(15), 25, SearchFilter{}));
}

} // namespace
} // namespace lanshan::pages

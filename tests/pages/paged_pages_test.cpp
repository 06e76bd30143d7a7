// The category and keyword pages page alike: the larger of their two blocks
// (news, and the other kinds) sets the page count.
#include "core/pages/category_page.h"
#include "core/pages/keyword_page.h"

#include "core/pages/paging.h"
#include "page_fixture.h"

#include <string>
#include <tuple>
#include <vector>

namespace lanshan::pages {
namespace {

struct PagedPage {
  const char* name;
  const char* subject; // the category or keyword the page is built for
  void (*build)(PageEnvironment& env, const std::string& subject);
  const char* otherType; // kind of the items in the second block
};

const PagedPage kPagedPages[] = {
    {"category", "财经", [](PageEnvironment& env, const std::string& cls) { BuildCategoryPage(env, cls); },
     "论坛"},
    {"keyword", "股票",
     [](PageEnvironment& env, const std::string& keyword) { BuildKeywordPage(env, keyword); }, "贴吧"},
};

struct PagingCase {
  const char* name;
  int pageNo;
  std::size_t news;
  std::size_t others;
};

const PagingCase kPagingCases[] = {
    {"first", 1, 200, 120},
    {"second", 2, 200, 0},
    {"last", 3, 50, 0},
    {"past_the_end", 4, 0, 0},
};

class PagedPageTest : public testing::PageFixture,
                      public ::testing::WithParamInterface<std::tuple<PagedPage, PagingCase>> {};

TEST_P(PagedPageTest, LargerBlockSetsThePageCount) {
  const auto& [page, c] = GetParam();
  settings_.clsnum = 200;
  AddKeyword("股票", AddCategory("财经", 1));
  AddItems({.keyword = "股票", .title = "n", .dtime = Ago(1), .url = "http://a.com/n", .zt = 1}, 450);
  AddItems({.keyword = "股票",
            .title = "o",
            .dtime = Ago(1),
            .newstype = page.otherType,
            .url = "http://a.com/o",
            .zt = 1},
           120);
  view_.pageNo = c.pageNo;
  auto env = Environment();
  page.build(env, page.subject);
  ASSERT_FALSE(display_.snapshots.empty());
  EXPECT_EQ(view_.pageCount, 3);
  const auto blocks = BlockUrls(LastPage());
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[1].size(), c.others);
  // Newest first: page p lists news items 200 × (p − 1) onwards.
  std::vector<std::string> news;
  for (std::size_t i = 0; i < c.news; ++i)
    news.push_back("http://a.com/n" + std::to_string(200 * (c.pageNo - 1) + i));
  EXPECT_EQ(blocks[0], news);
  EXPECT_NE(Joined(LastPage()).find(PageBar(c.pageNo, 3)), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Pages, PagedPageTest,
                         ::testing::Combine(::testing::ValuesIn(kPagedPages),
                                            ::testing::ValuesIn(kPagingCases)),
                         [](const auto& test) {
                           return std::string(std::get<0>(test.param).name) + "_" +
                                  std::get<1>(test.param).name;
                         });

} // namespace
} // namespace lanshan::pages

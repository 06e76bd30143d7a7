/*
 * Checks the paging helpers. PagedSelect turns a row total, a page size and a page number into a
 * limit/offset window, and PageCountFor gives the page count. PageBar, ForumPageBar and PageLabel
 * render the page navigation text.
 */
#include "core/pages/paging.h"

#include <gtest/gtest.h>

namespace lanshan::pages {
namespace {

struct PagingCase {
  std::int64_t total;
  int pageSize;
  int pageNo;
  int limit;
  std::int64_t offset;
};

TEST(Paging, WindowOfEachPage) {
  // In every case the offset is pageSize × (pageNo − 1), even past the end, and the limit is what
  // remains. For example, 450 rows on page 3 give offset 400 and limit 50, and 120 rows on page 2
  // give limit 0. An empty table on page 1 still gets a limit of 200.
  const PagingCase cases[] = {
      {450, 200, 1, 200, 0}, {450, 200, 2, 200, 200}, {450, 200, 3, 50, 400}, {120, 200, 2, 0, 200},
      {0, 200, 1, 200, 0},   {400, 200, 2, 200, 200}, {400, 200, 3, 0, 400},  {5, 200, 9, 0, 1600},
  };
  for (const auto& c : cases) {
    const PageWindow window = PagedSelect(c.total, c.pageSize, c.pageNo);
    EXPECT_EQ(window.limit, c.limit) << c.total << " rows, page " << c.pageNo;
    EXPECT_EQ(window.offset, c.offset) << c.total << " rows, page " << c.pageNo;
  }
}

// The count never drops below 1, neither for zero rows nor for a page size of 0.
TEST(Paging, PageCountIsAtLeastOne) {
  EXPECT_EQ(PageCountFor(0, 200), 1);
  EXPECT_EQ(PageCountFor(200, 200), 1);
  EXPECT_EQ(PageCountFor(201, 200), 2);
  EXPECT_EQ(PageCountFor(450, 200), 3);
  EXPECT_EQ(PageCountFor(10, 0), 1);
}

TEST(Paging, BarsCarryTheFourLinks) {
  EXPECT_EQ(PageBar(2, 3),
            " <DIV class=clear><center>第<font color=red>2</font>/3页"
            "　<a href=\"FIRST:1\" target=_blank><font color=green>首页</font></a>"
            "　<a href=\"PRIOR:1\" target=_blank><font color=green>上一页</font></a>"
            "　<a href=\"NEXT:1\" target=_blank><font color=green>下一页</font></a>"
            "　<a href=\"LAST:1\" target=_blank><font color=green>尾页</font></a></center></DIV>  ");
  EXPECT_TRUE(ForumPageBar(1, 1).starts_with("<P align=center > 第1/1页　<a href=\"FIRST:1\""));
  EXPECT_TRUE(ForumPageBar(1, 1).ends_with("尾页</font></a> </P>"));
  EXPECT_EQ(PageLabel(2, 3), "第2/3页");
}

} // namespace
} // namespace lanshan::pages

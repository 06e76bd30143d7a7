/*
 * Works out which rows a list page reads and writes the page label and page bars. The bar links
 * name a direction only, never a page number.
 */
#include "core/pages/paging.h"

#include <algorithm>

namespace lanshan::pages {

namespace {

// The four links, each gap a full-width space.
const char kPageLinks[] = "　<a href=\"FIRST:1\" target=_blank><font color=green>首页</font></a>"
                          "　<a href=\"PRIOR:1\" target=_blank><font color=green>上一页</font></a>"
                          "　<a href=\"NEXT:1\" target=_blank><font color=green>下一页</font></a>"
                          "　<a href=\"LAST:1\" target=_blank><font color=green>尾页</font></a>";

} // namespace

int RowsOnPage(std::int64_t total, int pageSize, int pageNo) {
  // Computed in 64 bits so that page size times page number cannot overflow int. Example: total
  // 45, size 20: page 3 gives 45-40 = 5 rows, and page 4 gives -15, clamped to 0.
  const std::int64_t before = static_cast<std::int64_t>(pageSize) * (pageNo - 1);
  return static_cast<int>(std::clamp<std::int64_t>(total - before, 0, pageSize));
}

PageWindow PagedSelect(std::int64_t total, int pageSize, int pageNo) {
  pageSize = std::max(pageSize, 0);
  // Page 1 and lower ask for a whole page at offset 0, whatever the total is; the query's limit
  // simply returns fewer rows when fewer exist.
  if (pageNo <= 1) return {pageSize, 0};
  return {RowsOnPage(total, pageSize, pageNo), static_cast<std::int64_t>(pageSize) * (pageNo - 1)};
}

int PageCountFor(std::int64_t total, int pageSize) {
  if (pageSize <= 0 || total <= 0) return 1;
  // Example: total 45, size 20 gives (45+19)/20 = 3.
  return static_cast<int>(std::max<std::int64_t>(1, (total + pageSize - 1) / pageSize));
}

std::string PageLabel(int pageNo, int pageCount) {
  return "第" + std::to_string(pageNo) + "/" + std::to_string(pageCount) + "页";
}

std::string PageBar(int pageNo, int pageCount) {
  return " <DIV class=clear><center>第<font color=red>" + std::to_string(pageNo) + "</font>/" +
         std::to_string(pageCount) + "页" + kPageLinks + "</center></DIV>  ";
}

std::string ForumPageBar(int pageNo, int pageCount) {
  return "<P align=center > 第" + std::to_string(pageNo) + "/" + std::to_string(pageCount) + "页" +
         kPageLinks + " </P>";
}

} // namespace lanshan::pages

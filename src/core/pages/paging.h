#pragma once
// Paging of the list pages: which rows page p shows, the page count, and the
// page bars whose links the navigator handles.

#include <cstdint>
#include <string>

namespace lanshan::pages {

// Rows of one page, read as "… order by dtime desc,id desc limit ? offset ?".
// The id breaks ties on dtime, so no row shows on two pages.
struct PageWindow {
  int limit = 0;
  std::int64_t offset = 0;
};

// Rows page pageNo shows of a block of `total` rows: the page size, less on
// the last page, none past it.
int RowsOnPage(std::int64_t total, int pageSize, int pageNo);

// Page pageNo of a block of `total` rows. Page 1 always asks for a full page.
PageWindow PagedSelect(std::int64_t total, int pageSize, int pageNo);

// total ÷ pageSize rounded up, at least 1.
int PageCountFor(std::int64_t total, int pageSize);

// "第«p»/«count»页", the navigator's label.
std::string PageLabel(int pageNo, int pageCount);

// The page bar of the portal-layout pages (category, keyword, microblog).
std::string PageBar(int pageNo, int pageCount);

// The page bar of the forum-layout and subscription lists.
std::string ForumPageBar(int pageNo, int pageCount);

} // namespace lanshan::pages

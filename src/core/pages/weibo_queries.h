#pragma once
// Reads of the microblog pages. Every value is bound; the search panel's
// conditions are appended as the fixed fragments they are.

#include "core/pages/item_queries.h"
#include "core/pages/paging.h"
#include "core/pages/view_state.h"
#include "core/pages/weibo_item_line.h"
#include "core/store/database.h"
#include "core/store/sql_text.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lanshan::pages {

// The microblogs of one block: "newstype='微博' and dtime>since", one more
// condition (a keyword or a category), and the filter.
class WeiboBlock {
public:
  static WeiboBlock OfKeyword(const std::string& keyword, const std::string& since,
                              const SearchFilter& filter);
  static WeiboBlock OfCategory(std::int64_t clsid, const std::string& since, const SearchFilter& filter);

  std::int64_t Count(store::Database& db) const;
  // Newest first ("order by dtime desc,id desc"), so no row shows on two pages.
  std::vector<WeiboItem> Rows(store::Database& db, PageWindow window) const;

private:
  std::string from_;
  store::SqlText where_;
};

// The microblogs of a category's keywords for the portal, newest first,
// read like the news blocks through each keyword's index.
std::vector<WeiboItem> NewestWeiboOfCategory(store::Database& db, CategoryItemReader& reader,
                                             std::int64_t clsid);

// Header counts, regardless of age and filter; 0 when the count fails.
std::int64_t WeiboTotalOrZero(store::Database& db);
std::int64_t CategoryWeiboTotalOrZero(store::Database& db, const std::string& cls);
std::int64_t KeywordWeiboTotalOrZero(store::Database& db, const std::string& keyword);

// Marks the shown unread items read in one transaction, in id order.
void MarkWeiboRead(store::Database& db, std::vector<std::int64_t> ids);

} // namespace lanshan::pages

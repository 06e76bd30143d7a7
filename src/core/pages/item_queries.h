#pragma once
// Item reads and read marks of the news pages. Values are always bound.

#include "core/pages/item_row.h"
#include "core/pages/view_state.h"
#include "core/store/database.h"
#include "core/store/sql_text.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace lanshan::pages {

// The newest items of one category among some kinds, exactly the rows of
// "select top N … from clsnewstab where newstype in (…) and dtime>since F and
// clsid=C order by dtime desc,id desc". Instead of one query over the whole
// view it opens one ordered read per keyword and kind through the
// (keyword, newstype, dtime) index of the upgraded schema and merges them
// lazily: only each read's head (index only) and the N winners' rows are
// fetched, so a block costs the same however large the table grows.
class CategoryItemReader {
public:
  // `since` is a "yyyy-mm-dd hh:mm:ss" text; only later items are read.
  CategoryItemReader(store::Database& db, const SearchFilter& filter, std::string since, int limit);

  std::vector<ItemRow> Newest(std::int64_t clsid, const std::vector<std::string>& kinds);

private:
  // The read of one keyword and kind, bound to open read `index`.
  store::Statement& Stream(std::size_t index, const std::string& keyword, const std::string& kind);

  store::Database& db_;
  std::map<std::int64_t, std::vector<std::string>> keywordsByCategory_;
  store::SqlText filter_;
  std::string since_;
  int limit_;
  std::vector<store::Statement> streams_; // one open read per keyword and kind
};

// Every item read of the pages selects these columns, in this order.
inline constexpr char kItemColumns[] = "id,keyword,userdefine,title,bt,dtime,url,source,zt,newstype";
ItemRow ReadItemRow(const store::Statement& row);

// Stored items that are not microblogs, regardless of age and filter; read
// from the trigger-kept counter the upgrade installs.
std::int64_t CountNonWeiboItems(store::Database& db);

void MarkItemRead(store::Database& db, std::int64_t id);

} // namespace lanshan::pages

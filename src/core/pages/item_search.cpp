/*
 * Runs the search filter's conditions over clsnewstab and returns each matching item's id, time,
 * source and title, newest first, with equal times ordered by descending id.
 */
#include "core/pages/item_search.h"

#include "core/pages/search_filter.h"

namespace lanshan::pages {

std::vector<FoundItem> FindItems(store::Database& db, const SearchFilter& filter) {
  auto query = store::SqlText("select id,dtime,source,title from clsnewstab where 1=1")
                   .Add(FilterSql(filter))
                   .Add(" order by dtime desc,id desc")
                   .Prepare(db);
  std::vector<FoundItem> items;
  while (query.Step())
    items.push_back({query.Int(0), query.Text(1), query.Text(2), query.Text(3)});
  return items;
}

} // namespace lanshan::pages

#pragma once
// Counts and pages of items read through the clsnewstab view, as the
// category, keyword and forum-layout pages select them. Conditions are fixed
// SQL fragments with '?' placeholders; their values travel as parameters.

#include "core/pages/item_row.h"
#include "core/pages/paging.h"
#include "core/pages/view_state.h"
#include "core/store/database.h"
#include "core/store/sql_text.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lanshan::pages {

using store::SqlValue;

// The where-clause of one block over clsnewstab.
class ItemSelection {
public:
  // `sql` is fixed text beginning with " and " (the first one's " and " is
  // dropped), followed by the values of its '?' in order.
  ItemSelection& Where(const store::SqlText& sql);
  template <class... Values> ItemSelection& Where(std::string_view sql, const Values&... values) {
    return Where(store::SqlText(sql, values...));
  }
  // " and newstype in (?,…)" over the given kinds.
  ItemSelection& KindIn(const std::vector<std::string>& kinds);
  // The search panel's conditions and its unread-only switch.
  ItemSelection& Filter(const SearchFilter& filter);

  const store::SqlText& where() const { return where_; }
  const std::string& sql() const { return where_.sql(); }
  const std::vector<SqlValue>& values() const { return where_.values(); }

private:
  store::SqlText where_;
};

std::int64_t CountItems(store::Database& db, const ItemSelection& selection);

// The count lines' counts: a failing count shows 0.
template <class... Args>
std::int64_t CountOrZero(store::Database& db, std::string_view sql, const Args&... args) {
  try {
    return db.QueryInt(sql, args...);
  } catch (const store::DatabaseError&) {
    return 0;
  }
}

// Items of the given kinds as the view joins them to the catalogue, from the
// per-keyword-and-kind counter: the whole catalogue, one category (`cls`) or
// one keyword. Equal to CountItems without a search filter or age limit.
struct CatalogueScope {
  enum Kind { All, Category, Keyword } kind = All;
  std::string name;
};
std::int64_t CountCatalogueItems(store::Database& db, const std::vector<std::string>& kinds,
                                 const CatalogueScope& scope);

// The rows of one page window, newest first ("order by dtime desc,id desc"),
// so no row shows on two pages. The page's ids are found first and only
// those rows are read, so the sort and the skipped rows never carry titles.
std::vector<ItemRow> ItemsInWindow(store::Database& db, const ItemSelection& selection, PageWindow window);

// Keyword rows of a category, one per keystrings row as the view joins them
// (a repeated row repeats its items there).
std::vector<std::string> CategoryKeywords(store::Database& db, std::int64_t clsid);
// The same for every category of that name.
std::vector<std::string> CategoryKeywordsNamed(store::Database& db, const std::string& cls);

// The same window as ItemsInWindow for a block of one category: `selection`
// must be "newstype in (kinds) [and dtime>since] F" plus the category's
// condition, and `keywords` the category's keyword rows. Each keyword row and
// kind is an ordered read of the (keyword, newstype, dtime) index; merging
// them passes over the skipped rows in the index alone and never sorts the
// whole category. A category with very many keywords is read through
// `selection` instead. An empty `since` means no age limit.
std::vector<ItemRow> MergedItemsInWindow(store::Database& db, const std::vector<std::string>& keywords,
                                         const std::vector<std::string>& kinds, const std::string& since,
                                         const SearchFilter& filter, const ItemSelection& selection,
                                         PageWindow window);

// Header counts: every non-microblog item of the category or keyword,
// regardless of age and filter; 0 when the count fails.
std::int64_t CategoryTotalOrZero(store::Database& db, const std::string& cls);
std::int64_t KeywordTotalOrZero(store::Database& db, const std::string& keyword);

// "yyyy-mm-dd hh:mm:ss" `days` calendar days before `now`: the pages list
// only items dated later than this.
std::string AgeLimit(std::chrono::system_clock::time_point now, int days);

// Marks the shown unread items read in one transaction, in id order so the
// writes touch neighbouring pages together.
void MarkItemsRead(store::Database& db, std::vector<std::int64_t> ids);

} // namespace lanshan::pages

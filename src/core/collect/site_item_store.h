#pragma once
// What the info-source website crawler keeps of an article it found (or, in
// its fastest mode, of an anchor): one row per enabled keyword whose words
// occur as written in the title (or title and text), unless the duplicate
// tests find it stored already. Rows are marked as coming from a user-named
// website and carry its name and kind.

#include "core/collect/pass_work.h"
#include "core/collect/recent_titles.h"

#include <map>
#include <string>
#include <string_view>

namespace lanshan::collect {

// The website an item was found on.
struct ItemSite {
  std::string webname;  // the rows' source
  std::string newstype; // the rows' kind, "新闻" or "论坛"
};

struct SiteItem {
  std::string title;
  std::string url;
  std::string content; // page text, matched but never stored
  std::string date;    // "yyyy-mm-dd[ hh:mm[:ss]]"
};

// The keyword's words searched as written (ASCII case counts): every word
// when `everyWord`, else at least one. A keyword without words matches nothing.
bool SiteKeywordMatches(std::string_view keyword, std::string_view region, bool everyWord);

class SiteItemStore {
public:
  explicit SiteItemStore(PassWork& work) : work_(work) {}

  // Returns how many rows were stored. An item without title, address or a
  // date that converts, or older than the age limit, stores nothing; a date
  // in the future is stored as now. A keyword whose duplicate test or append
  // fails is skipped. Throws store::DatabaseError when the keywords cannot be read.
  int Store(const ItemSite& site, const SiteItem& item);

private:
  RecentTitles& RecentFor(const DuplicateRules& rules, const std::string& keyword);

  PassWork& work_;
  // The newest comparable titles, per keyword while the tests are per keyword.
  std::map<std::string, RecentTitles> recent_;
};

} // namespace lanshan::collect

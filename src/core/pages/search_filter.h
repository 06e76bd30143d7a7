#pragma once
// The search panel's choices turned into the filter every item query of the
// page builders appends. Values only ever travel as bound parameters, so a
// word with quotes, '%', '_' or SQL in it matches literally.

#include "core/pages/view_state.h"
#include "core/store/sql_text.h"
#include "core/text/date_time.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lanshan::pages {

// Entries of the scope box `ComboBox3`.
enum SearchScope { ScopeNews = 0, ScopeWeibo = 1, ScopeSubscriptions = 2 };
// Entries of `ComboBox1`.
enum SearchItems { AllItems = 0, HighlightedTitles = 1, UnreadItems = 2 };
// Entries of `ComboBox2`.
enum SearchOrigin { AnyOrigin = 0, UserWebsites = 1, OtherWebsites = 2 };

struct SearchRequest {
  text::LocalDateTime firstDay; // only the date counts
  text::LocalDateTime lastDay;  // inclusive
  int items = AllItems;
  int origin = AnyOrigin;
  std::string titleWords; // `Edit1`
  std::string source;     // `Edit2`
  int scope = ScopeNews;
  bool weiboMode = false; // the mode before this search
  // Words of three or more characters may be looked up in the text index
  // first; false gives the literal scan alone, which finds the same rows.
  bool useTextIndex = true;
};

// What the text index can name for a search: every row that holds all its
// indexed words is among the index's matches or the rows still pending.
struct TextIndexLookup {
  std::string table;   // the item table searched
  std::string index;   // its text index
  std::string pending; // the ids the index has yet to take in
  std::string query;   // the match expression
  std::string from;    // the date range, as the filter's first two values
  std::string until;
};

struct SearchPlan {
  std::string titleWordsText; // trimmed, written back into `Edit1`
  std::string sourceText;     // trimmed, written back into `Edit2`
  SearchFilter filter;        // the literal conditions alone
  std::optional<TextIndexLookup> textIndex;
};

SearchPlan PlanSearch(const SearchRequest& request);

// The literal filter narrowed to the text index's candidates, whose ids then
// lead the reads instead of the date range.
SearchFilter IndexLedFilter(const SearchPlan& plan);

// The filter as an item query appends it: its conditions with their values,
// then " and zt=0" for unread items only. Empty for no filter.
store::SqlText FilterSql(const SearchFilter& filter);

// The title box's words: a full-width space counts as a space; runs of
// spaces separate words; a part in double quotes is one word without them.
std::vector<std::string> SplitSearchWords(std::string_view text);

// The scope box follows the tab of the left column: "关键词" (0) gives the
// scope of the current mode, "订阅栏目" (1) the subscriptions; other tabs
// leave it (-1).
int ScopeForTreeTab(int tab, bool weiboMode);

} // namespace lanshan::pages

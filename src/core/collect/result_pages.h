#pragma once
// Cutting result entries out of the search services' result pages. Each
// parser walks the page from its markers and returns the entries in page
// order; the caller applies the age limit and the entry rules to them.

#include "core/collect/item_rules.h"

#include <string_view>
#include <vector>

namespace lanshan::collect {

struct ResultPage {
  std::vector<ResultEntry> entries;
  bool noResults = false; // the first block was blank: the service ends for the keyword
};

// 360 News search ("/ns"). date is "20" + the text after the source.
ResultPage Parse360NewsPage(std::string_view page);
// Baidu News search ("/ns").
ResultPage ParseBaiduNewsPage(std::string_view page);
// Sina blog search. title has the service's colour spans turned into <em>;
// source is the author as written; date is ExtractDate of the entry.
ResultPage ParseSinaBlogPage(std::string_view page);
// Sogou web search. The title is highlighted with the keyword; date holds the
// raw line under the title (relative dates are resolved by the caller).
ResultPage ParseSogouPage(std::string_view page, std::string_view keyword);

} // namespace lanshan::collect

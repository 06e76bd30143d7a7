#pragma once
// The info-source site search ("userdefinethread", TUserDefineThread): for
// every website of websource and every enabled keyword (any source), pages 1
// and 2 of 360 News restricted to the website with a "site:" clause. Rows are
// stored marked as user-defined, with the website's name and kind. Silent: no
// monitor lines, no status text.

#include "core/collect/collector_context.h"
#include "core/collect/item_rules.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lanshan::collect {

// websource.idepth of a website searched over its whole domain.
inline constexpr int kDeepCollect = 2;

// The text inside "site:(…)": mode 2 the domain (DomainKey), any other mode
// the website's own host without a leading "www.". Lower case.
std::string SiteRestriction(std::string_view website, int mode);

// The query text before encoding: every word of the keyword as a quoted
// phrase, then " site:(…)". Nothing when the keyword is empty or only quotes.
std::optional<std::string> SiteQueryText(std::string_view keyword, std::string_view website, int mode);

// The entries of one result page of the site search, in page order. The
// title keeps the service's highlights; date is "20" + the date text of the
// line after the title. noResults: the first block was blank.
struct SiteSearchPage {
  std::vector<ResultEntry> entries;
  bool noResults = false;
};
SiteSearchPage ParseSiteSearchPage(std::string_view page);

// One pass over all website and keyword pairs. NothingToDo when there is no
// website or no enabled keyword; NothingAnswered when no request was made or
// none was answered; ConnectionFailed when a list cannot be read.
PassResult RunSiteSearchPass(CollectorContext& ctx);
PassResult RunSiteSearchPass(CollectorContext& ctx, const Clock& clock);

} // namespace lanshan::collect

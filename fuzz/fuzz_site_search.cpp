// The site search's result-page parser and query text on arbitrary input.
//
//   fuzz_site_search fuzz/corpus/site_search -max_total_time=120
#include "core/collect/site_search.h"
#include "fuzz_support.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using lanshan::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lanshan::collect;
  const std::string_view input = lanshan::fuzz::InputText(data, size);
  // First line: keyword and website separated by a tab; the rest: the page.
  const std::size_t cut = input.find('\n');
  const std::string_view head = cut == std::string_view::npos ? input.substr(0, 0) : input.substr(0, cut);
  const std::string_view page = cut == std::string_view::npos ? input : input.substr(cut + 1);
  const std::size_t tab = head.find('\t');
  const std::string_view keyword = head.substr(0, tab);
  const std::string_view website = tab == std::string_view::npos ? std::string_view() : head.substr(tab + 1);

  for (int mode : {0, 1, kDeepCollect}) {
    const std::string site = SiteRestriction(website, mode);
    Check(site.find('/') == std::string::npos);
    if (const auto query = SiteQueryText(keyword, website, mode))
      Check(query->size() > site.size() && query->front() == '"' && query->back() == ')');
  }
  const SiteSearchPage parsed = ParseSiteSearchPage(page);
  Check(!parsed.noResults || parsed.entries.empty());
  // Every entry takes at least one block marker from the page.
  Check(parsed.entries.size() <= page.size() / 20 + 1);
  for (const auto& entry : parsed.entries)
    Check(entry.date.compare(0, 2, "20") == 0);
  return 0;
}

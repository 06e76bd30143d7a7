#pragma once
// The Bing news search of line two: news items of kind "新闻", the service's
// bold marks turned into "<em>" highlights.

#include "core/collect/line_two_dates.h"
#include "core/collect/pass_work.h"

#include <string>
#include <string_view>
#include <vector>

namespace lanshan::collect {

// One entry as cut from a Bing news result page; the date rules are applied
// by the service, in page order, from timeText.
struct BingEntry {
  std::string url;
  std::string title; // "strong" turned into "em"
  std::string source;
  std::string timeText; // trimmed
  std::string text;     // the snippet without "<strong>" marks
};

struct BingPage {
  std::vector<BingEntry> entries;
  bool noResults = false; // the first block was blank: the service ends for the keyword
};

BingPage ParseBingNewsPage(std::string_view page);

ServiceEnd RunBingNewsSearch(PassWork& work, const KeywordRow& keyword);

std::string BingNewsUrl(const std::string& base, const std::string& query, int page);

} // namespace lanshan::collect

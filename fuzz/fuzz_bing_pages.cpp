// The Bing news search's result-page parser and line two's date rules on
// arbitrary pages.
//
//   fuzz_bing_pages fuzz/corpus/bing_pages -max_total_time=120
#include "core/collect/bing_news_search.h"
#include "core/collect/line_two_dates.h"
#include "fuzz_support.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using lanshan::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lanshan::collect;
  const std::string_view page = lanshan::fuzz::InputText(data, size);
  // A fixed clock, so the relative times in a given input resolve the same way on every run.
  const lanshan::text::LocalDateTime now{2026, 3, 10, 12, 0, 4};
  const BingPage parsed = ParseBingNewsPage(page);
  // A page flagged as having no results must carry no entries.
  Check(!parsed.noResults || parsed.entries.empty());
  // The entry count is bounded by the input's size.
  Check(parsed.entries.size() <= size / 4 + 1);
  for (const BingEntry& entry : parsed.entries) {
    Check(entry.url.size() <= size && entry.source.size() <= size);
    LineTwoDate date;
    const RelativeTime rule = ApplyRelativeTime(entry.timeText, NumberReading::Trimmed, now, date);
    // An applied relative time must yield a full 19-character date-time, and a slash day must have
    // zero hour and second.
    Check(rule.outcome != RelativeOutcome::Applied || date.text.size() == 19);
    if (const auto day = SlashDay(entry.timeText)) Check(day->hour == 0 && day->second == 0);
  }
  return 0;
}

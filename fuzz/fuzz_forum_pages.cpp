// The forum searches' result-page parsers (Baidu real-time, Google forum) and
// line two's date rules on arbitrary pages.
//
//   fuzz_forum_pages fuzz/corpus/forum_pages -max_total_time=120
#include "core/collect/forum_search.h"
#include "core/collect/line_two_dates.h"
#include "fuzz_support.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using lanshan::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lanshan::collect;
  const std::string_view page = lanshan::fuzz::InputText(data, size);
  const lanshan::text::LocalDateTime now{2026, 3, 10, 12, 0, 4};
  for (const ForumPage& parsed : {ParseBaiduRealtimePage(page), ParseGoogleForumPage(page)}) {
    Check(!parsed.noResults || parsed.entries.empty());
    // Every entry is cut from its own part of the page.
    Check(parsed.entries.size() <= size / 4 + 1);
    for (const ForumEntry& entry : parsed.entries) {
      Check(entry.text.size() <= size);
      LineTwoDate date;
      for (auto reading : {NumberReading::AsIs, NumberReading::Trimmed, NumberReading::TagsRemoved}) {
        const RelativeTime rule = ApplyRelativeTime(entry.timeText, reading, now, date);
        Check(rule.outcome != RelativeOutcome::Applied || date.text.size() == 19);
      }
      if (const auto day = ChineseDay(entry.timeText)) Check(day->hour == 0 && day->minute == 0);
    }
  }
  return 0;
}

// Line two's result-page parsers (Tieba posts, Baidu microblogs) and its
// relative-time rules on arbitrary pages.
//
//   fuzz_line_two_pages fuzz/corpus/line_two_pages -max_total_time=120
#include "core/collect/item_rules.h"
#include "core/collect/line_two_dates.h"
#include "core/collect/microblog_search.h"
#include "core/collect/tieba_search.h"
#include "fuzz_support.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using lanshan::fuzz::Check;

// The whole input is one page, fed to both parsers. Each Check aborts the run at the first broken
// bound, so the fuzzer records the input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lanshan::collect;
  const std::string_view page = lanshan::fuzz::InputText(data, size);
  // Each Tieba entry's url may exceed the page's length by at most eight bytes, and its date may
  // not exceed it at all.
  for (const auto& entry : ParseTiebaPage(page, "http://t")) {
    Check(entry.url.size() <= page.size() + 8);
    Check(entry.date.size() <= page.size());
  }
  const MicroblogPage parsed = ParseMicroblogPage(page);
  // A fixed clock makes every relative time resolve the same way on every run of an input.
  const lanshan::text::LocalDateTime now{2026, 3, 10, 12, 0, 0};
  for (const auto& entry : parsed.entries) {
    Check(entry.title.size() <= 66 * 2);
    Check(MicroblogBt(entry.face).size() <= 120 * 2);
    // Each reading starts from a fresh date and readings that do not apply are skipped. An applied
    // one must yield text that ConvertDateText reads back with a year strictly between 1900 and
    // 2200.
    for (auto reading : {NumberReading::TagsRemoved, NumberReading::Trimmed, NumberReading::AsIs}) {
      LineTwoDate date;
      if (ApplyRelativeTime(entry.timeText, reading, now, date).outcome != RelativeOutcome::Applied) continue;
      const auto read = ConvertDateText(date.text);
      Check(read && read->year > 1900 && read->year < 2200);
    }
  }
  return 0;
}

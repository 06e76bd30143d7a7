// Date extraction on arbitrary bytes: whatever is found must be a well-formed
// date-time of the system's format.
//
//   fuzz_dates fuzz/corpus/dates -max_total_time=120
#include "core/collect/article_check.h"
#include "core/text/date_extraction.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckDate(const std::string& date) {
  if (date.empty()) return;
  Check(lanshan::text::IsLooseDateTime(date));
  Check(date.compare(0, 2, "20") == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckDate(lanshan::text::ExtractDate(text));
  CheckDate(lanshan::collect::FindPublishDate(text));
  return 0;
}

// Date extraction on arbitrary bytes, from the text and from the page's
// metadata (meta tags, JSON-LD, <time>): whatever is found must be a
// well-formed date-time of the system's format.
//
//   fuzz_dates fuzz/corpus/dates -max_total_time=120
#include "core/collect/article_check.h"
#include "core/collect/metadata_date.h"
#include "core/text/date_extraction.h"
#include "core/text/iso_date_time.h"
#include "core/text/json_value.h"
#include "fuzz_support.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using lanshan::fuzz::Check;

namespace {

void CheckDate(const std::string& date) {
  if (date.empty()) return;
  Check(lanshan::text::IsLooseDateTime(date));
  Check(date.compare(0, 2, "20") == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = lanshan::fuzz::InputText(data, size);
  CheckDate(lanshan::text::ExtractDate(text));
  CheckDate(lanshan::collect::FindPublishDate(text));
  CheckDate(lanshan::collect::FindMetadataDate(text));
  if (const auto iso = lanshan::text::IsoDateTimeAsLocalText(text))
    Check(lanshan::text::IsLooseDateTime(*iso));
  (void)lanshan::text::ParseJson(text);
  return 0;
}

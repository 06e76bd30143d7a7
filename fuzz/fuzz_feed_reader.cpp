// The feed reader on arbitrary bytes: it never fails, keeps within its caps,
// and every entry it gives has a title, an absolute web link and, when
// dated, a date of the system's format.
//
//   fuzz_feed_reader fuzz/corpus/feed_reader -max_total_time=120
#include "core/collect/feed_links.h"
#include "core/collect/feed_reader.h"
#include "core/collect/feed_text.h"
#include "core/text/date_time.h"
#include "fuzz_support.h"

#include <cstdint>
#include <string_view>

using lanshan::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lanshan::collect;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const FeedLimits limits{4096, 16, 256};
  const Feed feed = ReadFeed(bytes, "http://feed.example.com/a/rss.xml", limits);
  Check(feed.entries.size() <= limits.maxEntries);
  for (const FeedEntry& entry : feed.entries) {
    Check(!entry.title.empty());
    Check(IsWebAddress(entry.link));
    Check(entry.text.size() <= limits.maxFieldBytes);
    Check(entry.date.empty() || lanshan::text::ParseDateTime(entry.date).has_value());
  }
  (void)DescribeProblems(feed);
  (void)AnnouncedFeeds(bytes, "http://feed.example.com/");
  (void)CutToBodyKeepingFeedsAndDate(bytes);
  return 0;
}

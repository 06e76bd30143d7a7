/*
 * Decides for each source whether the crawl gap has passed. It keeps the earliest time any source
 * falls due, which WaitAfter turns into a wait.
 */
#include "core/collect/crawl_schedule.h"

#include "core/text/date_time.h"

#include <algorithm>

namespace lanshan::collect {

// A negative gap is treated as 0, which makes Due true for every source.
CrawlSchedule::CrawlSchedule(int gapMinutes, TimePoint now) : gap_(std::max(gapMinutes, 0)), now_(now) {}

void CrawlSchedule::Next(TimePoint due) {
  if (!next_ || due < *next_) next_ = due;
}

bool CrawlSchedule::Due(const std::string& stamp) {
  if (gap_.count() == 0) return true;
  const std::optional<text::LocalDateTime> last = text::ParseDateTime(stamp);
  if (!last) return true;
  // Example with a gap of 60: a stamp of 10:30 at now 11:00 gives a due time of 11:30, so the
  // source is held. A stamp of 12:30 gives 13:30, later than now plus the gap, so the source is
  // due.
  const TimePoint due = text::FromLocalDateTime(*last) + gap_;
  // A stamp from the future (the clock was set back) does not hold the source off.
  if (due <= now_ || due > now_ + gap_) return true;
  ++notDue_;
  Next(due);
  return false;
}

void CrawlSchedule::Crawled(TimePoint at) {
  if (gap_.count() > 0) Next(at + gap_);
}

void CrawlSchedule::Left() {
  Next(now_);
}

std::chrono::milliseconds CrawlSchedule::WaitAfter(TimePoint now) const {
  if (!next_ || *next_ <= now) return std::chrono::milliseconds(0);
  return std::chrono::ceil<std::chrono::milliseconds>(*next_ - now);
}

} // namespace lanshan::collect

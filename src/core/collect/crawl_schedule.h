#pragma once
// The crawl gap: a website or subscribed page is crawled again only when
// `gap` minutes have passed since its last crawl (its cjdt stamp). A source
// without a stamp (new, or changed in the management windows) is due at
// once; a gap of 0 makes every source due in every pass.

#include <chrono>
#include <optional>
#include <string>

namespace lanshan::collect {

class CrawlSchedule {
public:
  using TimePoint = std::chrono::system_clock::time_point;

  CrawlSchedule(int gapMinutes, TimePoint now);

  // Whether the source stamped `stamp` (cjdt text) is due now; one that is not
  // is counted and its due time kept. An unreadable stamp is due.
  bool Due(const std::string& stamp);
  // The source was crawled (and stamped) at `at`.
  void Crawled(TimePoint at);
  // A due source the pass did not reach: the next pass is due at once.
  void Left();

  int NotDue() const { return notDue_; }
  // How long after `now` the next source falls due; zero without a gap or
  // when one is due already.
  std::chrono::milliseconds WaitAfter(TimePoint now) const;

private:
  void Next(TimePoint due);

  std::chrono::minutes gap_;
  TimePoint now_;
  int notDue_ = 0;
  std::optional<TimePoint> next_;
};

} // namespace lanshan::collect

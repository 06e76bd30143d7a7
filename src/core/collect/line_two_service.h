#pragma once
// What the forum and news services of line two share for one keyword: the
// continue flag over the pages, the pass-wide date text, the entry's monitor
// lines, the match filter, the age limit and the store under line two's
// duplicate rules.

#include "core/collect/item_rules.h"
#include "core/collect/line_two_dates.h"
#include "core/collect/page_cuts.h"
#include "core/collect/pass_work.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lanshan::collect {

// How the handling of one result page ended.
enum class PageEnd { NextPage, ServiceDone, Stopped };

class LineTwoService {
public:
  // prefix like "[GGBBS]", kindWord like "， 论坛，".
  LineTwoService(PassWork& work, const KeywordRow& keyword, std::string prefix, std::string kindWord,
                 const char* newstype, SimilarityFamily family)
      : work_(work), keyword_(keyword), date_(work.Date()), prefix_(std::move(prefix)),
        kindWord_(std::move(kindWord)), newstype_(newstype), family_(family) {}

  // A near-duplicate clears the continue flag: the rest of the page is still
  // handled, no further page is requested.
  void NearDuplicateEndsPaging() { nearDuplicateEnds_ = true; }
  void ClearContinue() { continue_ = false; }
  bool Stopping() const { return work_.Stopping(); }

  RelativeTime ApplyRelative(std::string_view timeText, NumberReading reading) {
    return ApplyRelativeTime(timeText, reading, work_.Now(), date_);
  }
  // Sets the date text to the day at midnight; false when there is no day.
  bool SetDay(const std::optional<text::LocalDateTime>& day);
  // The date text converted; nothing when it does not convert.
  std::optional<text::LocalDateTime> Date() const { return ConvertDateText(date_.text); }
  bool TooOld(const text::LocalDateTime& date) const {
    return OlderThanLimit(date, work_.Now(), work_.Settings()->days);
  }
  bool Matches(std::string_view title, std::string_view text) const;
  void LogEntry(const std::string& title, const std::string& url);
  // Tests and stores; throws store::DatabaseError, which ends the page.
  StoreOutcome Store(const std::string& title, const std::string& url, const std::string& source,
                     const text::LocalDateTime& date);

  // Pages 1 to pageDepth while the continue flag is set. A page that is not
  // fetched is skipped; an error while it is handled ends it.
  ServiceEnd RunPages(const std::function<std::optional<std::string>(int)>& fetch,
                      const std::function<PageEnd(const std::string&)>& handle);

private:
  PassWork& work_;
  const KeywordRow& keyword_;
  LineTwoDate& date_;
  std::string prefix_;
  std::string kindWord_;
  const char* newstype_;
  SimilarityFamily family_;
  bool continue_ = true;
  bool nearDuplicateEnds_ = false;
};

// The entries of a Google forum or Bing news page: a relative time, else a
// day in the service's own spelling (holding dayMarker, read by readDay),
// dates the entry; an unreadable date ends the page, the first entry past
// the age limit the service.
template <class Entry, class DayReader>
PageEnd HandleDatedEntries(LineTwoService& service, const std::vector<Entry>& entries,
                           std::string_view dayMarker, DayReader readDay) {
  for (const Entry& entry : entries) {
    if (service.Stopping()) return PageEnd::Stopped;
    const RelativeTime rule = service.ApplyRelative(entry.timeText, NumberReading::Trimmed);
    if (rule.outcome == RelativeOutcome::Unreadable) return PageEnd::NextPage;
    if (entry.timeText.find(dayMarker) != std::string::npos && !service.SetDay(readDay(entry.timeText)))
      return PageEnd::NextPage;
    if (Blank(entry.title)) continue;
    service.LogEntry(entry.title, entry.url);
    if (!service.Matches(entry.title, entry.text)) continue;
    if (entry.url.compare(0, 4, "http") != 0) continue;
    const auto date = service.Date();
    if (!date) continue;
    if (service.TooOld(*date)) return PageEnd::ServiceDone;
    service.Store(entry.title, entry.url, entry.source, *date);
  }
  return PageEnd::NextPage;
}

} // namespace lanshan::collect

#pragma once
// What one pass of a search collector carries from keyword to keyword: its
// context, the clock, the monitor and the page requests.

#include "core/collect/collector_context.h"
#include "core/collect/item_rules.h"
#include "core/collect/line_two_dates.h"
#include "core/collect/recent_titles.h"
#include "core/net/proxy_settings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lanshan::collect {

struct KeywordRow {
  std::int64_t id = 0;
  std::string keyword;
};

// Which search line's stamp orders the keywords it reads.
enum class SearchLine { One, Two };

// The enabled keywords of source "全部", least recently collected by that line
// first (never collected before all), ties at random.
std::vector<KeywordRow> ReadSearchKeywords(store::Database& db, SearchLine line);

// The monitor's word for a service none of whose requests for a keyword was answered.
inline constexpr char kNoAnswer[] = "服务无应答";

// How a service's run over its pages ended for one keyword.
enum class ServiceEnd { Done, Stopped };

class PassWork {
public:
  PassWork(CollectorContext& ctx, Clock clock, std::string lineName)
      : ctx_(ctx), clock_(std::move(clock)), lineName_(std::move(lineName)) {}

  CollectorContext& Context() { return ctx_; }
  store::Database& Db() { return ctx_.db; }
  RecentTitles& Recent() { return recent_; }
  // Line two's date text, carried through the whole pass.
  LineTwoDate& Date() { return date_; }
  bool Stopping() const { return ctx_.stop.stop_requested(); }
  // Handed to every request, so stopping ends a transfer in flight.
  const std::stop_token& Stop() const { return ctx_.stop; }
  settings::SettingsSnapshot Settings() const { return ctx_.settings.Current(); }
  text::LocalDateTime Now() const { return text::ToLocalDateTime(clock_()); }
  std::string Time() const { return TimeText(Now()); }
  std::string Base(const std::string& key) const;
  net::ProxySettings Proxy() const;

  bool Monitoring() const { return !lineName_.empty() && ctx_.events.Monitoring(lineName_); }
  void Log(const std::string& text) {
    if (Monitoring()) ctx_.events.MonitorLine(lineName_, text);
  }

  PassCounts& Counts() { return ctx_.counts; }
  void CountStored() { ++ctx_.counts.stored; }
  // Whether requests were made since `before` and none of them was answered.
  bool NoAnswerSince(const PassCounts& before) const {
    return ctx_.counts.asked > before.asked && ctx_.counts.answered == before.answered;
  }

  // Both requests below count as one asked, and as answered when they give a page.
  // The primary request's body, or nothing when it failed.
  std::optional<std::string> FetchPrimary(const std::string& url, int timeoutMs) const;
  // The primary request decoded to UTF-8, else the secondary request's text,
  // else nothing.
  std::optional<std::string> FetchWithFallback(const std::string& url, int timeoutMs) const;
  // Routes that start with the secondary request or with the shared general fetch.
  enum class TextRoute {
    PageOnly,          // FetchPage's text, else nothing
    SecondaryOnly,     // the secondary request's text, else nothing
    SecondaryThenPage, // the secondary request's text, else FetchPage's
    PageThenSecondary, // FetchPage's text, else the secondary request's
  };
  std::optional<std::string> FetchText(const std::string& url, TextRoute route) const;

private:
  CollectorContext& ctx_;
  Clock clock_;
  std::string lineName_;
  RecentTitles recent_;
  LineTwoDate date_;
};

// The item to store for an entry of a keyword.
NewItem ItemFor(const KeywordRow& keyword, const ResultEntry& entry, const char* kind,
                const text::LocalDateTime& date, const text::LocalDateTime& now);

} // namespace lanshan::collect

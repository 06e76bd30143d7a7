#pragma once
// What every collector line is given: its own connection, the current
// settings, where to report, the service hosts, and when to stop.

#include "core/settings/settings_store.h"
#include "core/store/database.h"

#include <chrono>
#include <map>
#include <stop_token>
#include <string>

namespace lanshan::collect {

// The collectors' window on the user interface. Called from collector
// threads; an implementation hands the calls to its own thread.
class CollectorEvents {
public:
  virtual ~CollectorEvents() = default;
  // One progress line of a line's monitor ("downloadthread", "bbsthread", "webthread").
  virtual void MonitorLine(const std::string& lineName, const std::string& text) = 0;
  // Whether anyone watches that line now (the monitor switches).
  virtual bool Monitoring(const std::string& lineName) const = 0;
  // The short collection status text of the status bar.
  virtual void StatusText(const std::string& text) = 0;
};

// Events that go nowhere, for tests and passes nobody watches.
class SilentEvents final : public CollectorEvents {
public:
  void MonitorLine(const std::string&, const std::string&) override {}
  bool Monitoring(const std::string&) const override { return false; }
  void StatusText(const std::string&) override {}
};

// How a pass ended; the scheduler decides from it when the next one starts.
enum class PassResult {
  Worked,           // a full pass over its work
  NothingToDo,      // no enabled keyword, website or page
  ConnectionFailed, // the database could not be opened
  Stopped,          // the stop token was honoured mid-pass
  NothingAnswered,  // there was work, but no request was made or none was answered
};

// What one pass asked of the services, how many requests came back with a
// page, and how many items it stored. The pass adds to it.
struct PassCounts {
  int asked = 0;
  int answered = 0;
  int stored = 0;
  int notDue = 0; // sources skipped because their crawl gap has not passed
};

struct CollectorContext {
  store::Database& db;                     // this line's own connection
  const settings::SettingsStore& settings; // read a snapshot at each use
  CollectorEvents& events;
  std::map<std::string, std::string> hosts; // news.ini [hosts]: service key -> scheme://host[:port]
  std::stop_token stop;
  PassCounts counts{}; // what this pass did so far
  // Set when the line was asked to end this pass because the list it works
  // through changed (CollectorLines::EndCurrentPass); `stop` is set with it.
  std::stop_token endPass{};
  // Set by a pass whose sources are all crawled until the next one falls due
  // that long from now; the line waits for it before its next pass.
  std::chrono::milliseconds nextDueIn{0};
};

} // namespace lanshan::collect

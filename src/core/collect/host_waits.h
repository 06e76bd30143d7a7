#pragma once
// The hosts the crawlers hold off: a server that asked us to come back later
// (Retry-After), one that keeps failing (a wait doubling from the crawl gap),
// and the least gap between two requests its robots.txt asks for. One table
// for every crawler thread.

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <unordered_map>
#include <vector>

namespace lanshan::collect {

using WallTime = std::chrono::system_clock::time_point;

// A failing host never waits longer than this for failing.
inline constexpr std::chrono::hours kMaxHostBackoff{6};

// How the crawlers read the time and wait for it; tests hand in their own.
struct HostClock {
  std::function<WallTime()> now = [] { return std::chrono::system_clock::now(); };
  // Returns at `until` or as soon as stop is requested.
  std::function<void(WallTime until, const std::stop_token& stop)> sleepUntil = SleepUntil;

  static void SleepUntil(WallTime until, const std::stop_token& stop);
};

struct HostWait {
  std::string host;
  WallTime until;
};

class HostWaits {
public:
  // Until when requests to `host` are held off; nothing when it may be asked.
  std::optional<WallTime> HeldUntil(const std::string& host, WallTime now) const;

  // The host failed (an error status or a time-out). Held off until
  // `retryAfter` when the server named a time, else for `gap` doubled for
  // every failure before this one since the last success, at most
  // kMaxHostBackoff.
  void Failed(const std::string& host, WallTime now, std::chrono::seconds gap,
              std::optional<WallTime> retryAfter = std::nullopt);
  void Succeeded(const std::string& host);

  // When a request to `host` asked for now may start, at least `leastGap`
  // after the one before it; that slot is taken.
  WallTime TakeSlot(const std::string& host, WallTime now, std::chrono::milliseconds leastGap);

  // The hosts held off at `now`, by name.
  std::vector<HostWait> Held(WallTime now) const;

private:
  struct Entry {
    int failures = 0;
    WallTime until{};
    WallTime lastRequest{};
  };
  mutable std::mutex mutex_;
  std::unordered_map<std::string, Entry> hosts_;
};

// The table the website and subscription crawlers share.
HostWaits& SharedHostWaits();

// "host:port" of an address, lower case: the key of the table.
std::string HostKey(const std::string& url);
// "scheme://host[:port]" of an absolute address, lower case.
std::string SiteOrigin(const std::string& url);

} // namespace lanshan::collect

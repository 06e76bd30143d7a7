#pragma once
// The robots.txt of every site the website crawler explores, read once a day
// per site and held in memory only (a restart reads them again).

#include "core/collect/crawl_fetch.h"
#include "core/collect/host_waits.h"
#include "core/collect/robots_rules.h"
#include "core/net/proxy_settings.h"

#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <unordered_map>

namespace lanshan::collect {

inline constexpr std::chrono::hours kRobotsLifetime{24};
// A robots.txt that could not be read (server error, no connection) refuses
// the whole site until it is asked for again after this long.
inline constexpr std::chrono::hours kRobotsRetry{1};
// Only this much of a robots.txt is read; the rest is ignored.
inline constexpr std::size_t kRobotsMaxBytes = 500u * 1024u;

// How a robots.txt request ended.
struct RobotsAnswer {
  long status = 0;         // 0: no answer at all (no connection, a time-out)
  std::string contentType; // of a 2xx answer
  std::string body;        // at most kRobotsMaxBytes
};

// The rules an answer gives: 2xx text parsed (an HTML page instead is
// ignored: all allowed); another 4xx all allowed; 5xx, 429 or no answer all
// refused.
RobotsRules RulesOfAnswer(const RobotsAnswer& answer, std::string_view agent);
// Whether the answer is a server failure (the rules are read again sooner).
bool UnreachableAnswer(const RobotsAnswer& answer);

// The request for "scheme://host[:port]/robots.txt".
using RobotsFetch = std::function<RobotsAnswer(const std::string& url)>;

// One GET with redirects followed, the body cut at kRobotsMaxBytes. A stop
// request throws net::FetchStopped; every other failure is an answer.
RobotsAnswer FetchRobots(const std::string& url, const net::ProxySettings& proxy, const std::stop_token& stop,
                         const AddressFilter& allow);

class RobotsCache {
public:
  // The rules for the site of `url`, read through `fetch` when not held or
  // held for too long.
  std::shared_ptr<const RobotsRules> For(const std::string& url, WallTime now, const RobotsFetch& fetch);

private:
  struct Held {
    std::shared_ptr<const RobotsRules> rules;
    WallTime expires;
  };
  std::mutex mutex_;
  std::unordered_map<std::string, Held> sites_;
};

// The cache of the website crawler.
RobotsCache& SharedRobotsCache();

} // namespace lanshan::collect

#pragma once
// What a crawler's requests owe a host: no request while the host is held
// off (Retry-After, failures), Crawl-delay between two requests, and, for the
// pages a crawl finds by itself, the site's robots.txt.

#include "core/collect/host_waits.h"
#include "core/collect/robots_cache.h"
#include "core/net/fetch.h"

#include <chrono>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace lanshan::settings {
struct Settings;
}

namespace lanshan::collect {

// A request not made: the host asked us to wait, or kept failing.
class HostHeldOff : public net::FetchError {
public:
  using FetchError::FetchError;
};

// A request not made: the site's robots.txt refuses the page to us.
class RobotsDisallowed : public net::FetchError {
public:
  using FetchError::FetchError;
};

struct MannerRules {
  // Null: no host is held off and no Crawl-delay kept.
  HostWaits* hosts = &SharedHostWaits();
  // The first wait of a failing host; nothing: the settings' crawl gap.
  std::optional<std::chrono::seconds> backoffGap;
  // Null: robots.txt is not read.
  RobotsCache* robots = nullptr;
  HostClock clock;
};

// The rules of one pass: the gap from the settings unless set, and robots.txt
// only for a crawler that explores while the settings' switch is on (the
// shared cache unless one is set).
MannerRules MannersForPass(MannerRules rules, const settings::Settings& s, bool exploring);

class HostManners {
public:
  explicit HostManners(MannerRules rules) : rules_(std::move(rules)) {}

  // The address the user named: robots.txt never refuses it.
  void EnterSource(const std::string& address) { source_ = address; }

  // Before a request for `url`: throws HostHeldOff or RobotsDisallowed, waits
  // out the host's Crawl-delay (net::FetchStopped when stopped meanwhile).
  void Before(const std::string& url, const RobotsFetch& fetchRobots, const std::stop_token& stop);
  // After it: an answer clears the host's failures; a 429 or 5xx holds it off.
  void Answered(const std::string& url);
  void Failed(const std::string& url, const net::FetchError& error);
  // The hosts held off now.
  std::vector<HostWait> Held() const;

private:
  MannerRules rules_;
  std::string source_;
};

// The info-source monitor's line for a host held off.
std::string HeldHostLine(const HostWait& held);

} // namespace lanshan::collect

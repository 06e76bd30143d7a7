/*
 * Keeps one mutex-guarded map from host key to failure count, hold-off end and last request start,
 * shared by every crawler thread through SharedHostWaits. Failed and Succeeded move the hold-off,
 * HeldUntil and Held read it, and TakeSlot spaces request starts per host. HostKey turns an
 * address into the map's lower-case host:port key by way of SiteOrigin.
 */
#include "core/collect/host_waits.h"

#include "core/text/text_search.h"

#include <algorithm>
#include <condition_variable>

namespace lanshan::collect {

void HostClock::SleepUntil(WallTime until, const std::stop_token& stop) {
  std::mutex mutex;
  std::condition_variable_any woken;
  std::unique_lock lock(mutex);
  // The predicate never holds and nothing notifies, so the wait ends only at the deadline or when
  // stop is requested; the local mutex exists only because the wait needs one.
  woken.wait_until(lock, stop, until, [] { return false; });
}

std::optional<WallTime> HostWaits::HeldUntil(const std::string& host, WallTime now) const {
  std::lock_guard lock(mutex_);
  const auto it = hosts_.find(host);
  // An until at or before now counts as free; the entry stays in the map with its failure count.
  if (it == hosts_.end() || it->second.until <= now) return std::nullopt;
  return it->second.until;
}

void HostWaits::Failed(const std::string& host, WallTime now, std::chrono::seconds gap,
                       std::optional<WallTime> retryAfter) {
  std::lock_guard lock(mutex_);
  Entry& entry = hosts_[host];
  std::chrono::seconds wait = gap;
  // Doubles once per earlier failure, stopping once the cap is reached; e.g. a 60s gap with two
  // earlier failures gives 240s.
  for (int i = 0; i < entry.failures && wait < kMaxHostBackoff; ++i)
    wait *= 2;
  wait = std::min<std::chrono::seconds>(wait, kMaxHostBackoff);
  ++entry.failures;
  // max keeps a longer hold-off already set; a Retry-After replaces the doubled wait but never
  // shortens an existing until.
  entry.until = std::max(entry.until, retryAfter ? *retryAfter : now + wait);
}

void HostWaits::Succeeded(const std::string& host) {
  std::lock_guard lock(mutex_);
  const auto it = hosts_.find(host);
  if (it == hosts_.end()) return;
  it->second.failures = 0;
  // until goes back to the epoch, so HeldUntil reports the host free; lastRequest is kept, so
  // Crawl-delay spacing goes on.
  it->second.until = {};
}

WallTime HostWaits::TakeSlot(const std::string& host, WallTime now, std::chrono::milliseconds leastGap) {
  std::lock_guard lock(mutex_);
  Entry& entry = hosts_[host];
  // A host's first request starts at now, since lastRequest is the epoch; e.g. a slot at
  // 10:00:00.5 with a 1000ms gap puts the next one at 10:00:01.5 even if it is asked for at
  // 10:00:01.
  const WallTime start = std::max(now, entry.lastRequest + leastGap);
  entry.lastRequest = start;
  return start;
}

std::vector<HostWait> HostWaits::Held(WallTime now) const {
  std::vector<HostWait> held;
  {
    std::lock_guard lock(mutex_);
    for (const auto& [host, entry] : hosts_)
      if (entry.until > now) held.push_back({host, entry.until});
  }
  // Sorting happens after the lock is released, keeping the lock short.
  std::sort(held.begin(), held.end(), [](const HostWait& a, const HostWait& b) { return a.host < b.host; });
  return held;
}

HostWaits& SharedHostWaits() {
  static HostWaits table;
  return table;
}

std::string SiteOrigin(const std::string& url) {
  // The whole address is lower-cased, but only the part up to the first /, ? or # after the scheme
  // is kept.
  const std::string lower = text::AsciiLower(url);
  const std::size_t scheme = lower.find("://");
  const std::size_t start = scheme == std::string::npos ? 0 : scheme + 3;
  return lower.substr(0, lower.find_first_of("/?#", start));
}

std::string HostKey(const std::string& url) {
  const std::string origin = SiteOrigin(url);
  const std::size_t scheme = origin.find("://");
  std::string authority = origin.substr(scheme == std::string::npos ? 0 : scheme + 3);
  // User info up to the last @ is dropped.
  if (const std::size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
  const bool hasPort = authority.rfind(':') != std::string::npos && authority.back() != ']';
  if (!hasPort) authority += origin.starts_with("https:") ? ":443" : ":80";
  return authority;
}

} // namespace lanshan::collect

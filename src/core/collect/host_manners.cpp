/*
 * Enforces per-host manners around each request. Before checks the shared hold-off table, consults
 * robots.txt when the rules carry a cache, and takes a start slot spaced by the Crawl-delay.
 * Answered and Failed report the outcome back into the same table, so a 429 or 5xx lengthens the
 * hold-off and an answer clears it. MannersForPass fills in a pass's rules from the settings
 * before a HostManners is built. With a null hosts table, Before, Answered, Failed and Held do
 * nothing.
 */
#include "core/collect/host_manners.h"

#include "core/collect/crawl_gap.h"
#include "core/net/retry_after.h"
#include "core/settings/settings.h"
#include "core/text/date_time.h"

namespace lanshan::collect {

namespace {

// Only 429 and any 5xx count against the host; other statuses such as 404 leave its hold-off
// untouched.
bool HostFailure(long status) {
  return status == 429 || status >= 500;
}

} // namespace

MannerRules MannersForPass(MannerRules rules, const settings::Settings& s, bool exploring) {
  // An unset gap takes the crawl gap from the settings; a gap already set is kept.
  if (!rules.backoffGap) rules.backoffGap = CrawlGap(s);
  // robots.txt is read only when the pass explores and the setting is on; otherwise any cache
  // handed in is dropped.
  if (!exploring || !s.robotstxt)
    rules.robots = nullptr;
  else if (!rules.robots)
    rules.robots = &SharedRobotsCache();
  return rules;
}

void HostManners::Before(const std::string& url, const RobotsFetch& fetchRobots,
                         const std::stop_token& stop) {
  if (!rules_.hosts) return;
  const std::string host = HostKey(url);
  // A held host throws before robots.txt or the slot table is touched, so a refused request takes
  // no slot.
  if (const auto until = rules_.hosts->HeldUntil(host, rules_.clock.now()))
    throw HostHeldOff("fetch " + url + ": " + host + " waited for until " + text::FormatDateTime(*until));
  std::chrono::milliseconds delay{0};
  if (rules_.robots) {
    const auto robots = rules_.robots->For(url, rules_.clock.now(), fetchRobots);
    // The user-named source address is never refused by robots.txt, yet its Crawl-delay still
    // applies.
    if (url != source_ && !robots->Allows(RobotsPath(url)))
      throw RobotsDisallowed("fetch " + url + ": refused by robots.txt");
    delay = robots->CrawlDelay();
  }
  // The slot is reserved even if the sleep below is cut short, so the next request to this host is
  // spaced from it.
  const WallTime slot = rules_.hosts->TakeSlot(host, rules_.clock.now(), delay);
  if (slot > rules_.clock.now()) rules_.clock.sleepUntil(slot, stop);
  if (stop.stop_requested()) throw net::FetchStopped("fetch " + url + ": stopped");
}

void HostManners::Answered(const std::string& url) {
  if (rules_.hosts) rules_.hosts->Succeeded(HostKey(url));
}

void HostManners::Failed(const std::string& url, const net::FetchError& error) {
  // Only HTTP status errors are recorded; other FetchError kinds leave the table unchanged.
  const auto* status = dynamic_cast<const net::FetchHttpStatus*>(&error);
  if (!rules_.hosts || !status || !HostFailure(status->status)) return;
  const WallTime now = rules_.clock.now();
  std::optional<WallTime> retryAfter;
  // Only 429 and 503 read the server's Retry-After; for other 5xx statuses the doubled backoff gap
  // alone decides.
  if (status->status == 429 || status->status == 503)
    retryAfter = net::RetryAfterUntil(status->retryAfter, now);
  // Without a gap, the crawl gap of default settings is used.
  rules_.hosts->Failed(HostKey(url), now, rules_.backoffGap.value_or(CrawlGap(settings::Settings{})),
                       retryAfter);
}

std::vector<HostWait> HostManners::Held() const {
  if (!rules_.hosts) return {};
  return rules_.hosts->Held(rules_.clock.now());
}

std::string HeldHostLine(const HostWait& held) {
  return "主机 " + held.host + " 暂停访问至 " + text::FormatDateTime(held.until);
}

} // namespace lanshan::collect

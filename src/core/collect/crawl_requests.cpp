/*
 * Wraps FetchCrawlPage for one crawler pass. EnterSource sets the address filter for the current
 * source. Fetch turns away pages and hosts that already timed out and lets HostManners gate the
 * request, with robots.txt fetched under the same filter. It then reports an answer or an HTTP
 * status back to HostManners.
 */
#include "core/collect/crawl_requests.h"

#include "core/net/fetch.h"
#include "core/text/text_search.h"

#include <algorithm>
#include <vector>

namespace lanshan::collect {

CrawlRules RulesForPass(CrawlRules rules, const settings::Settings& s, bool exploring) {
  rules.manners = MannersForPass(std::move(rules.manners), s, exploring);
  return rules;
}

void CrawlRequests::EnterSource(const std::string& address) {
  manners_.EnterSource(address);
  const std::vector<std::string> ips = net::ResolveHost(net::HostOf(address));
  // A single local address among those the host resolves to makes the whole source local. The
  // filter then stays empty, so any address may be reached.
  const bool local =
      std::any_of(ips.begin(), ips.end(), [this](const std::string& ip) { return rules_.isLocal(ip); });
  if (local)
    allow_ = {};
  else
    allow_ = [isLocal = rules_.isLocal](std::string_view ip) { return !isLocal(ip); };
}

std::string CrawlRequests::Fetch(const std::string& url, std::string& finalUrl,
                                 const net::ProxySettings& proxy, const std::stop_token& stop,
                                 ConditionalPage* conditional, PageKind kind) {
  const std::string host = text::AsciiLower(net::HostOf(url));
  // The host is lowercased so that its spellings share one count. With kTimeoutsPerHost at 3, the
  // host's third time-out blocks every later page of it this pass.
  if (timedOut_.contains(url) || hostTimeouts_[host] >= kTimeoutsPerHost)
    throw net::FetchTimedOut("fetch " + url + ": timed out earlier in this pass");
  manners_.Before(
      url, [&](const std::string& robotsUrl) { return FetchRobots(robotsUrl, proxy, stop, allow_); }, stop);
  try {
    std::string text = FetchCrawlPage(url, finalUrl, proxy, stop, rules_.limits, allow_, conditional, kind);
    manners_.Answered(url);
    return text;
  } catch (const net::FetchTimedOut&) {
    timedOut_.insert(url);
    ++hostTimeouts_[host];
    throw;
  } catch (const net::FetchHttpStatus& e) {
    manners_.Failed(url, e);
    throw;
  }
}

} // namespace lanshan::collect

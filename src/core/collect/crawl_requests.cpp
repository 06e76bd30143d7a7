#include "core/collect/crawl_requests.h"

#include "core/net/fetch.h"
#include "core/text/text_search.h"

#include <algorithm>
#include <vector>

namespace lanshan::collect {

void CrawlRequests::EnterSource(const std::string& address) {
  const std::vector<std::string> ips = net::ResolveHost(net::HostOf(address));
  const bool local =
      std::any_of(ips.begin(), ips.end(), [this](const std::string& ip) { return rules_.isLocal(ip); });
  if (local)
    allow_ = {};
  else
    allow_ = [isLocal = rules_.isLocal](std::string_view ip) { return !isLocal(ip); };
}

std::string CrawlRequests::Fetch(const std::string& url, std::string& finalUrl,
                                 const net::ProxySettings& proxy, const std::stop_token& stop,
                                 ConditionalPage* conditional) {
  const std::string host = text::AsciiLower(net::HostOf(url));
  if (timedOut_.contains(url) || hostTimeouts_[host] >= kTimeoutsPerHost)
    throw net::FetchTimedOut("fetch " + url + ": timed out earlier in this pass");
  try {
    return FetchCrawlPage(url, finalUrl, proxy, stop, rules_.limits, allow_, conditional);
  } catch (const net::FetchTimedOut&) {
    timedOut_.insert(url);
    ++hostTimeouts_[host];
    throw;
  }
}

} // namespace lanshan::collect

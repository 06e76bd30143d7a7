#pragma once
// The page requests of one crawler pass: which addresses the current
// source's pages may reach, and the pages and hosts that ran out of time.

#include "core/collect/crawl_fetch.h"
#include "core/collect/host_manners.h"
#include "core/net/address_class.h"

#include <stop_token>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace lanshan::collect {

struct CrawlRules {
  CrawlLimits limits;
  net::AddressClassifier isLocal = net::IsLocalAddress;
  MannerRules manners;
};

// `rules` for one pass under the settings `s` (MannersForPass).
CrawlRules RulesForPass(CrawlRules rules, const settings::Settings& s, bool exploring);

// A host whose pages timed out this often is not asked again in the pass.
inline constexpr int kTimeoutsPerHost = 3;

class CrawlRequests {
public:
  explicit CrawlRequests(CrawlRules rules) : rules_(std::move(rules)), manners_(rules_.manners) {}

  // The pages of a source on a loopback, private or link-local address may
  // reach such addresses; those of any other source may not.
  void EnterSource(const std::string& address);

  // FetchCrawlPage under the pass's rules. A page that timed out, or a host
  // that did so kTimeoutsPerHost times, earlier in the pass throws
  // net::FetchTimedOut without a request. HostManners decides first.
  // `conditional`, `kind`: see FetchCrawlPage.
  std::string Fetch(const std::string& url, std::string& finalUrl, const net::ProxySettings& proxy,
                    const std::stop_token& stop, ConditionalPage* conditional = nullptr,
                    PageKind kind = PageKind::List);

  std::vector<HostWait> HeldHosts() const { return manners_.Held(); }

private:
  CrawlRules rules_;
  AddressFilter allow_; // empty while the source is local
  std::unordered_set<std::string> timedOut_;
  std::unordered_map<std::string, int> hostTimeouts_;
  HostManners manners_;
};

} // namespace lanshan::collect

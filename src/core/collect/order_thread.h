#pragma once
// The subscription page crawler ("orderthread", TOrderThread): every page of
// vworderpage, the one waiting longest first, is fetched with its frames (of
// any site, one level); each link on it that blogstab does not hold yet and
// whose title weighs at least 7 becomes a subscription item. In the mode
// "快速采集" the link is fetched first and kept only when it is an article
// with a date. Silent: no monitor lines, no status text.

#include "core/collect/collector_context.h"
#include "core/collect/crawl_requests.h"
#include "core/collect/item_rules.h"
#include "core/net/proxy_settings.h"

#include <functional>
#include <stop_token>
#include <string>

namespace lanshan::collect {

// OrderCjfs of the mode that fetches each new link; any other value stores
// the links at once, dated now.
inline constexpr char kQuickCollect[] = "快速采集";
// WeightedLength a link title needs to be stored.
inline constexpr int kSubscriptionTitleWeight = 7;

// One pass over the subscribed pages; each page crawled to its end is stamped
// in cjdt. NothingToDo when no page is subscribed; NothingAnswered when no
// request was answered; ConnectionFailed when the list cannot be read;
// Stopped when the context's stop token fired (between pages, frames and
// links; the page being crawled keeps its old stamp).
PassResult RunOrderPass(CollectorContext& ctx);
PassResult RunOrderPass(CollectorContext& ctx, const Clock& clock);
// Pages asked for under `rules` (CrawlRequests, the source's reach decided per subscribed page).
PassResult RunOrderPass(CollectorContext& ctx, const Clock& clock, const CrawlRules& rules);

// How the crawler reads a page; FetchCrawlPage unless a bench hands in pages
// of its own. Throws net::FetchError, and net::FetchStopped on a stop request.
// `kind`: see FetchCrawlPage.
using CrawlPageFetch =
    std::function<std::string(const std::string& url, std::string& finalUrl, const net::ProxySettings& proxy,
                              const std::stop_token& stop, PageKind kind)>;
PassResult RunOrderPass(CollectorContext& ctx, const Clock& clock, const CrawlPageFetch& fetch);

} // namespace lanshan::collect

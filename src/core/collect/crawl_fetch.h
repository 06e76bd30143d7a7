#pragma once
// Fetching a page for the website crawlers.

#include <functional>
#include <stop_token>
#include <string>
#include <string_view>

#include "core/collect/page_validators.h"
#include "core/net/proxy_settings.h"

namespace lanshan::collect {

// Pages shorter than this (GBK width) are checked for a script redirect stub.
inline constexpr std::size_t kRedirectStubLimit = 1500;

// How long one crawled page may take, all its requests together, and the
// slowest transfer kept going: a page that trickles holds the line no longer.
struct CrawlLimits {
  int pageBudgetMs = 30'000;
  int attemptWaitMs = 5000;  // connection set-up and each wait for data
  long lowSpeedBytes = 256;  // bytes a second ...
  long lowSpeedSeconds = 10; // ... kept up over this long
};

// Which addresses a page's requests may connect to; empty: any.
using AddressFilter = std::function<bool(std::string_view ip)>;

// What a page is asked for: only an article keeps the publish time its head
// states; a list page has no use for it.
enum class PageKind { List, Article };

// The page from its body on (CutToBodyKeepingFeeds: a feed whole, a page's
// feed announcements kept; for an Article, CutToBodyKeepingFeedsAndDate), as
// UTF-8 with CR LF line breaks and no NUL bytes, decoded by the charset its
// Content-Type, <meta> or XML declaration names; "" when every request yields
// nothing. A short page holding `location=` is replaced by the page its
// script redirect names, and `finalUrl` is set to that address when it gave
// text. The secondary request for `url` may fail quietly; the redirect
// request, and the last retry when the direct request also fails, throw
// net::FetchError. A time-out (net::FetchTimedOut) or a refused address
// (net::FetchRefused) is never retried; a stop request throws
// net::FetchStopped. Every request names the crawler (CrawlerUserAgent).
// With `conditional`, the requests for `url` send its `sent` validators; a
// 304 answer sets `notModified` and gives "", and `received` takes the
// validators the answer for `url` came with.
std::string FetchCrawlPage(const std::string& url, std::string& finalUrl, const net::ProxySettings& proxy,
                           const std::stop_token& stop = {}, const CrawlLimits& limits = {},
                           const AddressFilter& allow = {}, ConditionalPage* conditional = nullptr,
                           PageKind kind = PageKind::List);

} // namespace lanshan::collect

#pragma once
// Whether an address answers a feed or its page announces one: what the
// source and subscription dialogs note under the address. One page request.

#include "core/net/proxy_settings.h"

#include <stop_token>
#include <string>

namespace lanshan::collect {

struct FeedProbe {
  enum class Kind { Page, Feed, Announces };
  Kind kind = Kind::Page;
  int entries = 0;     // Feed: the entries read
  std::string feedUrl; // Announces: the first feed announced
};

// What a fetched text (FetchCrawlPage's) at `url` is.
FeedProbe ProbeFeedText(const std::string& text, const std::string& url);

// Never throws: an address that cannot be read counts as a page.
FeedProbe ProbeFeedAddress(const std::string& url, const net::ProxySettings& proxy,
                           std::stop_token stop = {});

// The one-line note for the dialogs; "" for a page.
std::string FeedNote(const FeedProbe& probe);

} // namespace lanshan::collect

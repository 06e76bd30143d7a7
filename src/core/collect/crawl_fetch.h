#pragma once
// Fetching a page for the website crawlers.

#include <stop_token>
#include <string>

#include "core/net/proxy_settings.h"

namespace lanshan::collect {

// Pages shorter than this (GBK width) are checked for a script redirect stub.
inline constexpr std::size_t kRedirectStubLimit = 1500;

// The page from its body on (CutToBody), as UTF-8 with CR LF line breaks;
// "" when every request yields nothing. A short page holding `location=` is
// replaced by the page its script redirect names, and `finalUrl` is set to
// that address when it gave text. The secondary request for `url` may fail
// quietly; the redirect request, and the last retry when the direct request
// also fails, throw net::FetchError; a stop request throws net::FetchStopped.
std::string FetchCrawlPage(const std::string& url, std::string& finalUrl, const net::ProxySettings& proxy,
                           const std::stop_token& stop = {});

} // namespace lanshan::collect

#include "core/collect/crawl_fetch.h"

#include "core/collect/crawler_agent.h"
#include "core/collect/feed_links.h"
#include "core/collect/link_paths.h"
#include "core/collect/page_scan.h"
#include "core/net/charset.h"
#include "core/net/fetch.h"
#include "core/net/line_breaks.h"
#include "core/text/gbk_width.h"
#include "core/text/text_search.h"

#include <algorithm>
#include <chrono>

namespace lanshan::collect {

namespace {

using Clock = std::chrono::steady_clock;

// The requests of one page, sharing its time budget.
class PageRequests {
public:
  PageRequests(const net::ProxySettings& proxy, const std::stop_token& stop, const CrawlLimits& limits,
               const AddressFilter& allow)
      : proxy_(proxy), deadline_(Clock::now() + std::chrono::milliseconds(limits.pageBudgetMs)) {
    options_.followRedirects = true;
    options_.stop = stop;
    options_.timeoutMs = limits.attemptWaitMs;
    options_.lowSpeedBytes = limits.lowSpeedBytes;
    options_.lowSpeedSeconds = limits.lowSpeedSeconds;
    options_.allowAddress = allow;
    options_.userAgent = CrawlerUserAgent();
  }

  // One attempt: the page's text, NUL bytes dropped. With `conditional` the
  // request carries its validators and takes in the answer's.
  std::string Text(const std::string& url, ConditionalPage* conditional = nullptr) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
    if (left <= 0) throw net::FetchTimedOut("fetch " + url + ": the page's time is spent");
    options_.totalMs = static_cast<int>(left);
    net::FetchOptions options = options_;
    if (conditional) {
      options.headers = conditional->sent.Headers();
      options.acceptNotModified = !options.headers.empty();
    }
    const net::FetchResponse response = net::FetchRaw(url, options, proxy_);
    if (conditional) {
      conditional->received = {response.etag, response.lastModified};
      conditional->notModified = response.status == 304;
      if (conditional->notModified) return {};
    }
    std::string text = net::NormaliseLineBreaks(net::DecodeHtml(response.body, response.contentType));
    std::erase(text, '\0');
    return text;
  }

private:
  const net::ProxySettings& proxy_;
  Clock::time_point deadline_;
  net::FetchOptions options_;
};

// A server that is overloaded or limits our rate is not asked again at once.
bool Busy(const net::FetchError& e) {
  const auto* status = dynamic_cast<const net::FetchHttpStatus*>(&e);
  return status && (status->status == 429 || status->status == 503);
}

// Failures a further attempt cannot mend.
bool Final(const net::FetchError& e) {
  return dynamic_cast<const net::FetchStopped*>(&e) || dynamic_cast<const net::FetchTimedOut*>(&e) ||
         dynamic_cast<const net::FetchRefused*>(&e) || Busy(e);
}

} // namespace

std::string FetchCrawlPage(const std::string& url, std::string& finalUrl, const net::ProxySettings& proxy,
                           const std::stop_token& stop, const CrawlLimits& limits, const AddressFilter& allow,
                           ConditionalPage* conditional, PageKind kind) {
  PageRequests requests(proxy, stop, limits, allow);
  const auto unchanged = [conditional] { return conditional && conditional->notModified; };
  std::string text;
  try {
    text = requests.Text(url, conditional);
  } catch (const net::FetchError& e) {
    if (Final(e)) throw;
    // The first attempt may fail; the retries below decide.
  }
  if (unchanged()) return {};
  if (!text.empty() && text::GbkWidth(text) < kRedirectStubLimit && text::ContainsNoCase(text, "location=")) {
    const std::string target = ScriptRedirectTarget(BaseDirectory(url), text);
    // A "location=" without a quoted target is no redirect: keep the page.
    if (!target.empty()) {
      text = requests.Text(target);
      if (!text.empty()) finalUrl = target;
    }
  }
  if (text.empty()) {
    // The direct request, then the secondary one again: both ask the same way here.
    try {
      text = requests.Text(url, conditional);
    } catch (const net::FetchError& e) {
      if (Final(e)) throw;
      text = requests.Text(url, conditional);
    }
    if (unchanged()) return {};
  }
  return kind == PageKind::Article ? CutToBodyKeepingFeedsAndDate(text) : CutToBodyKeepingFeeds(text);
}

} // namespace lanshan::collect

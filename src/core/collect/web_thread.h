#pragma once
// The info-source website crawler ("webthread", TWebThread): one pass over
// the websites of websource, the one waited longest first. Each website is
// crawled afresh from its address and its frames as deep as its mode allows;
// articles whose title (or title and text) holds an enabled keyword are
// stored as items of a user-named website. Every website is stamped when its
// crawl ends, a failed one too. Progress goes to the info-source monitor, the
// website in work to the status text.

#include "core/collect/collector_context.h"
#include "core/collect/crawl_requests.h"
#include "core/collect/item_rules.h"

#include <functional>
#include <string>

namespace lanshan::collect {

// websource.idepth
inline constexpr int kFastestMode = 0; // 极速采集: anchors of the start page, nothing fetched
inline constexpr int kQuickMode = 1;   // 快速采集: linked articles fetched and tested
inline constexpr int kDeepMode = 2;    // 深度采集: and same-site pages one level down

// "(极速采集)", "(快速采集)", "(深度采集)", or "" for any other mode.
std::string ModeLabel(int mode);

// Pages entered per website and pass.
inline constexpr int kMaxSitePages = 1201;
// Page requests per pass, article tests included. The website that reaches
// it is stamped; those after it wait for the next pass, which they begin.
inline constexpr int kPassFetchBudget = 20'000;

// Gives the page at `url` from its body on, setting `finalUrl` when a script
// redirect was followed; "" when nothing came back. May throw.
using CrawlPageSource = std::function<std::string(const std::string& url, std::string& finalUrl)>;

struct WebCrawlOptions {
  Clock clock = SystemClock();
  int pageCap = kMaxSitePages;
  int fetchBudget = kPassFetchBudget;
  // How pages are asked for when `pages` is empty.
  CrawlRules rules;
  // Empty: CrawlRequests with the settings' proxy, ended by the pass's stop token.
  CrawlPageSource pages;
  // Whether a website's address and frames are asked for with the validators
  // of their last answer (only when `pages` is empty).
  bool conditional = true;
};

// Websites crawled less than the settings' crawl gap ago are skipped and
// counted (PassCounts::notDue); the context's nextDueIn tells when the next
// one falls due.
// NothingToDo without an enabled keyword or without a website due; NothingAnswered
// when no page gave text; ConnectionFailed when a list cannot be read; Stopped
// when the stop token ended it (a website cut short is not stamped).
PassResult RunWebPass(CollectorContext& ctx);
PassResult RunWebPass(CollectorContext& ctx, const WebCrawlOptions& options);

} // namespace lanshan::collect

/*
 * Reads and caches each site's robots.txt. FetchRobots makes the request and folds every failure
 * except a stop into a RobotsAnswer. RulesOfAnswer turns that answer into rules. RobotsCache::For
 * keeps the rules per origin with an expiry, behind a mutex, and SharedRobotsCache gives one cache
 * for the whole process.
 */
#include "core/collect/robots_cache.h"

#include "core/collect/crawler_agent.h"
#include "core/net/fetch.h"
#include "core/text/text_search.h"

#include <cctype>

namespace lanshan::collect {

namespace {

constexpr int kRobotsWaitMs = 5000;

// A site that answers robots.txt with a page of its own (a soft 404).
bool LooksLikeHtml(const RobotsAnswer& answer) {
  if (text::ContainsNoCase(answer.contentType, "html")) return true;
  std::string_view body = answer.body;
  // A UTF-8 byte order mark and leading whitespace are skipped, so a page that starts "\n<html" is
  // still recognised.
  if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
  while (!body.empty() && std::isspace(static_cast<unsigned char>(body.front())))
    body.remove_prefix(1);
  return body.starts_with('<');
}

} // namespace

bool UnreachableAnswer(const RobotsAnswer& answer) {
  // Status 0 is also what FetchRobots returns for any FetchError, so a failed connection refuses
  // the site.
  return answer.status == 0 || answer.status == 429 || answer.status >= 500;
}

RobotsRules RulesOfAnswer(const RobotsAnswer& answer, std::string_view agent) {
  if (UnreachableAnswer(answer)) return RobotsRules::DisallowAll();
  // A 1xx or 3xx answer, a 4xx answer and an HTML page all give default rules, which allow every
  // path because Allows finds nothing to match.
  if (answer.status < 200 || answer.status >= 300 || LooksLikeHtml(answer)) return {};
  return RobotsRules::Parse(answer.body, agent);
}

RobotsAnswer FetchRobots(const std::string& url, const net::ProxySettings& proxy, const std::stop_token& stop,
                         const AddressFilter& allow) {
  net::FetchOptions options;
  options.followRedirects = true;
  options.timeoutMs = kRobotsWaitMs;
  // The whole request may take three times the single wait.
  options.totalMs = 3 * kRobotsWaitMs;
  options.maxBodyBytes = kRobotsMaxBytes;
  options.cutAtMax = true;
  options.stop = stop;
  options.allowAddress = allow;
  options.userAgent = CrawlerUserAgent();
  try {
    net::FetchResponse response = net::FetchRaw(url, options, proxy);
    return {response.status, std::move(response.contentType), std::move(response.body)};
  } catch (const net::FetchStopped&) {
    // A stop leaves For before anything is stored, so a stopped crawl caches no rules for the
    // site.
    throw;
  } catch (const net::FetchHttpStatus& e) {
    return {e.status, {}, {}};
  } catch (const net::FetchError&) {
    return {};
  }
}

std::shared_ptr<const RobotsRules> RobotsCache::For(const std::string& url, WallTime now,
                                                    const RobotsFetch& fetch) {
  const std::string origin = SiteOrigin(url);
  {
    std::lock_guard lock(mutex_);
    const auto it = sites_.find(origin);
    // The lock is released during the fetch, so two threads may fetch the same origin at once; the
    // later store wins.
    if (it != sites_.end() && it->second.expires > now) return it->second.rules;
  }
  const RobotsAnswer answer = fetch(origin + "/robots.txt");
  auto rules = std::make_shared<const RobotsRules>(RulesOfAnswer(answer, kCrawlerAgentName));
  // The expiry counts from the caller's now, not from when the fetch ended.
  const WallTime expires = now + (UnreachableAnswer(answer) ? kRobotsRetry : kRobotsLifetime);
  std::lock_guard lock(mutex_);
  sites_[origin] = {rules, expires};
  return rules;
}

RobotsCache& SharedRobotsCache() {
  // A function-local static is initialised once, thread-safely, on first use.
  static RobotsCache cache;
  return cache;
}

} // namespace lanshan::collect

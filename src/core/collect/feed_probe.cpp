/*
 * Classifies an address for the dialogs. ProbeFeedAddress fetches one page, and ProbeFeedText
 * reads it as a feed or looks for feeds it announces. FeedNote turns the result into the note
 * shown.
 */
#include "core/collect/feed_probe.h"

#include "core/collect/crawl_fetch.h"
#include "core/collect/feed_links.h"
#include "core/collect/feed_reader.h"

#include <exception>

namespace lanshan::collect {

FeedProbe ProbeFeedAddress(const std::string& url, const net::ProxySettings& proxy, std::stop_token stop) {
  FeedProbe probe;
  std::string finalUrl = url;
  std::string text;
  // Uses the default CrawlLimits and no address filter. Any exception, a stop included, yields the
  // default Page probe.
  try {
    text = FetchCrawlPage(url, finalUrl, proxy, stop);
  } catch (const std::exception&) {
    return probe;
  }
  // Links are resolved against the address the fetch ended at, which a script redirect may have
  // changed.
  return ProbeFeedText(text, finalUrl);
}

FeedProbe ProbeFeedText(const std::string& text, const std::string& url) {
  FeedProbe probe;
  const Feed feed = ReadFeed(text, url);
  // A feed with no readable entries still counts as Feed, with entries 0.
  if (feed.format != FeedFormat::None) {
    probe.kind = FeedProbe::Kind::Feed;
    probe.entries = static_cast<int>(feed.entries.size());
    return probe;
  }
  const std::vector<std::string> announced = AnnouncedFeeds(text, url);
  if (!announced.empty()) {
    probe.kind = FeedProbe::Kind::Announces;
    probe.feedUrl = announced.front();
  }
  return probe;
}

std::string FeedNote(const FeedProbe& probe) {
  switch (probe.kind) {
  case FeedProbe::Kind::Feed:
    return "提示：该网址是RSS/Atom订阅源，采集时直接读取其中的" + std::to_string(probe.entries) + "条文章";
  case FeedProbe::Kind::Announces:
    return "提示：该网页提供订阅源 " + probe.feedUrl;
  case FeedProbe::Kind::Page:
    break;
  }
  return {};
}

} // namespace lanshan::collect

/*
 * Turns feed text met during a website crawl into stored items. ReadIfFeed parses a text and
 * stores its entries. ReadAnnounced fetches each feed a page links to and hands the answer to
 * ReadIfFeed. Both record addresses in read_, and ReadAnnounced skips any address already there.
 * Both stop between entries or feeds once the pass is stopping.
 */
#include "core/collect/site_feeds.h"

#include "core/collect/feed_links.h"
#include "core/collect/feed_reader.h"
#include "core/net/fetch.h"

#include <exception>
#include <thread>

namespace lanshan::collect {

bool SiteFeeds::ReadIfFeed(const std::string& url, std::string_view text) {
  const Feed feed = ReadFeed(text, url);
  if (feed.format == FeedFormat::None) return false;
  // Recording the address here lets ReadAnnounced skip it if a page announces it later.
  read_.insert(url);
  work_.Log(name_ + ":读取订阅源" + url + ";条目数:" + std::to_string(feed.entries.size()) + " " +
            work_.Time());
  if (feed.HasProblems())
    work_.Log(name_ + ":订阅源" + url + "有问题:" + DescribeProblems(feed) + " " + work_.Time());
  for (const FeedEntry& entry : feed.entries) {
    if (work_.Stopping()) break;
    std::this_thread::yield();
    const std::string date = entry.date.empty() ? text::FormatDateTime(work_.Now()) : entry.date;
    try {
      store_.Store(site_, {entry.title, entry.link, entry.text, date});
    } catch (const std::exception&) {
      // this entry only
    }
  }
  return true;
}

void SiteFeeds::ReadAnnounced(const std::string& pageUrl, std::string_view text, const FeedFetch& fetch) {
  for (const std::string& address : AnnouncedFeeds(text, pageUrl)) {
    if (work_.Stopping()) return;
    // insert().second is false for an address already read or tried, so each one is attempted
    // once, even when the first try failed.
    if (!read_.insert(address).second) continue;
    work_.Log(name_ + ":网页声明了订阅源" + address + " " + work_.Time());
    std::string finalUrl = address;
    std::string feedText;
    try {
      feedText = fetch(address, finalUrl);
    } catch (const net::FetchStopped&) {
      return;
    } catch (const net::FetchError&) {
      // noted below like an empty answer
    }
    // A FetchError leaves feedText empty. ReadIfFeed then returns false and the address is logged
    // as unread. The feed is read under the address the fetch reported back in finalUrl.
    if (!ReadIfFeed(finalUrl, feedText))
      work_.Log(name_ + ":" + address + "未能读取订阅源" + " " + work_.Time());
  }
}

} // namespace lanshan::collect

/*
 * Stores the entries of a feed found at a subscribed page as subscription items. Every entry link
 * is first looked up in blogstab in one batch through Known. Each entry is then skipped if the
 * visited list or the table already has it, marked visited, and stored through
 * SubscriptionItems::Store with the pass's age limit. A stored item raises the pass's stored
 * count.
 */
#include "core/collect/subscription_feed.h"

#include "core/collect/feed_reader.h"
#include "core/text/text_search.h"

#include <exception>
#include <unordered_set>
#include <vector>

namespace lanshan::collect {

bool StoreSubscribedFeed(PassWork& work, SubscriptionItems& items, VisitedList& visited,
                         const SubscribedFeedPage& page, const std::string& url, std::string_view text) {
  const Feed feed = ReadFeed(text, url);
  if (feed.format == FeedFormat::None) return false;
  std::vector<std::string> links;
  links.reserve(feed.entries.size());
  for (const FeedEntry& entry : feed.entries)
    links.push_back(entry.link);
  // One batched lookup before the loop spares a query per entry inside it.
  const std::unordered_set<std::string> known = items.Known(links);
  const int days = work.Settings()->days;
  for (const FeedEntry& entry : feed.entries) {
    if (work.Stopping()) break;
    if (visited.Contains(entry.link)) continue;
    // Marking before the known-test means a link already in the table is not looked at again in
    // this crawl either.
    visited.Mark(entry.link);
    // Known returns lowered addresses, so the link is lowered before the lookup.
    if (known.contains(text::AsciiLower(entry.link))) continue;
    const text::LocalDateTime now = work.Now();
    const SubscriptionItem item{page.id, entry.title, entry.link,
                                entry.date.empty() ? text::FormatDateTime(now) : entry.date, page.webname};
    try {
      if (items.Store(item, now, days) == SubscriptionStore::Stored) work.CountStored();
    } catch (const std::exception&) {
      // this entry only
    }
  }
  return true;
}

} // namespace lanshan::collect

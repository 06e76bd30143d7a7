#pragma once
// A subscribed page that answers a feed: each entry whose link blogstab does
// not hold yet becomes a subscription item, dated by the entry (now when it
// has none). No title weight or article test applies: a feed names its
// articles itself.

#include "core/collect/pass_work.h"
#include "core/collect/subscription_items.h"
#include "core/collect/visited_list.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace lanshan::collect {

struct SubscribedFeedPage {
  std::int64_t id = 0; // OrderPage.id
  std::string webname; // the items' source
};

// False, doing nothing, when `text` is no feed. Stops between entries when
// the pass is stopping; a failed store skips its entry.
bool StoreSubscribedFeed(PassWork& work, SubscriptionItems& items, VisitedList& visited,
                         const SubscribedFeedPage& page, const std::string& url, std::string_view text);

} // namespace lanshan::collect

#pragma once
// The subscription items of blogstab: whether a link is known there, and
// storing a new one. A subscription item is stored once for all pages and
// categories, so both tests look at every row, whatever page found it.

#include "core/store/database.h"
#include "core/text/date_time.h"

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace lanshan::collect {

// The addresses among `links` that a blogstab row has, ASCII-lowered (the
// column ignores ASCII case). One statement for all; called inside a
// transaction the caller holds, the links share one lock too.
std::unordered_set<std::string> KnownSubscriptionLinks(store::Database& db,
                                                       const std::vector<std::string>& links);

struct SubscriptionItem {
  std::int64_t pageId = 0; // OrderPage.id of the subscribed page
  std::string title;       // as extracted, no highlights
  std::string url;
  std::string date;   // "yyyy-m-d[ h:m[:s]]"
  std::string source; // the subscribed page's webname
};

enum class SubscriptionStore {
  Stored,
  Refused,   // blank title, address or date, a date that does not convert, or older than `days`
  Duplicate, // a row with the same title or the same address exists
};

// Who holds the immediate transaction that the duplicate test and the append share.
enum class StoreLock {
  Own,    // the store takes one for the item
  Caller, // the caller holds one around several items
};

// Stores the item unread, a future date taken as now. Throws
// store::DatabaseError (nothing stored) when the engine fails.
SubscriptionStore StoreSubscriptionItem(store::Database& db, const SubscriptionItem& item,
                                        const text::LocalDateTime& now, int days,
                                        StoreLock lock = StoreLock::Own);

} // namespace lanshan::collect

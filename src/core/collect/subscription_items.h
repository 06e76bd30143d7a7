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
// column ignores ASCII case). One read transaction for all: a page's links are
// looked up at once rather than one lock and one statement each.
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

// Stores the item unread, a future date taken as now. The duplicate test and
// the append share one immediate transaction. Throws store::DatabaseError
// (nothing stored) when the engine fails.
SubscriptionStore StoreSubscriptionItem(store::Database& db, const SubscriptionItem& item,
                                        const text::LocalDateTime& now, int days);

} // namespace lanshan::collect

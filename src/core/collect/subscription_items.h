#pragma once
// The subscription items of blogstab: whether a link is known there, and
// storing a new one. A subscription item is stored once for all pages and
// categories, so both tests look at every row, whatever page found it.

#include "core/store/database.h"
#include "core/text/date_time.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace lanshan::collect {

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

// One crawl's access to blogstab. Its statements are prepared once and reused
// for every link and item; the object must not outlive the connection.
class SubscriptionItems {
public:
  explicit SubscriptionItems(store::Database& db) : db_(db) {}

  // The addresses among `links` that a row has, ASCII-lowered (the column
  // ignores ASCII case). Inside a transaction the caller holds, the links
  // share one lock too.
  std::unordered_set<std::string> Known(const std::vector<std::string>& links);

  // Stores the item unread, a future date taken as now. Throws
  // store::DatabaseError (nothing stored) when the engine fails.
  SubscriptionStore Store(const SubscriptionItem& item, const text::LocalDateTime& now, int days,
                          StoreLock lock = StoreLock::Own);

private:
  store::Statement& Prepared(std::optional<store::Statement>& slot, std::string_view sql);

  store::Database& db_;
  std::optional<store::Statement> known_;
  std::optional<store::Statement> duplicate_;
  std::optional<store::Statement> append_;
};

} // namespace lanshan::collect

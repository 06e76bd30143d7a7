/*
 * Wraps blogstab access for subscription items with three statements, each prepared on first use
 * and then reused. Known probes each link in turn. Store checks the item's fields and date, then
 * runs the duplicate test and the insert, inside its own transaction unless the caller holds one.
 */
#include "core/collect/subscription_items.h"

#include "core/collect/item_rules.h"
#include "core/collect/page_cuts.h"
#include "core/text/text_search.h"

namespace lanshan::collect {

store::Statement& SubscriptionItems::Prepared(std::optional<store::Statement>& slot, std::string_view sql) {
  // Prepared only on the first call for this slot; later calls bind new values to the same
  // statement.
  if (!slot) slot.emplace(db_.Prepare(sql));
  return *slot;
}

std::unordered_set<std::string> SubscriptionItems::Known(const std::vector<std::string>& links) {
  std::unordered_set<std::string> known;
  if (links.empty()) return known;
  store::Statement& query = Prepared(known_, "SELECT 1 FROM blogstab WHERE url=? LIMIT 1");
  for (const std::string& link : links) {
    query.Bind(1, link);
    const bool found = query.Step();
    // Reset after each step lets the same statement run for the next link.
    query.Reset();
    if (found) known.insert(text::AsciiLower(link));
  }
  return known;
}

SubscriptionStore SubscriptionItems::Store(const SubscriptionItem& item, const text::LocalDateTime& now,
                                           int days, StoreLock lock) {
  if (Blank(item.title) || Blank(item.url) || Blank(item.date)) return SubscriptionStore::Refused;
  std::optional<text::LocalDateTime> date = ConvertDateText(item.date);
  // Compared as wall-clock times, as the stored texts compare; no time-zone
  // lookup per item.
  if (!date || *date < text::AddDays(now, -days)) return SubscriptionStore::Refused;
  // A future date would keep the item above all others.
  if (*date > now) date = now;

  std::optional<store::Transaction> own;
  // With StoreLock::Own, the duplicate test and the insert share this one transaction.
  if (lock == StoreLock::Own) own.emplace(db_);
  store::Statement& duplicate = Prepared(duplicate_, "SELECT 1 FROM blogstab WHERE title=? OR url=? LIMIT 1");
  duplicate.BindAll(item.title, item.url);
  const bool found = duplicate.Step();
  duplicate.Reset();
  // Returning here skips Commit; nothing has been written at this point.
  if (found) return SubscriptionStore::Duplicate;
  store::Statement& append = Prepared(
      append_, "INSERT INTO blogstab (keyid, title, dtime, url, source, cjdate) VALUES (?, ?, ?, ?, ?, ?)");
  // keyid holds the subscribed page's id, and cjdate is the date part of now.
  append.BindAll(item.pageId, item.title, text::FormatDateTime(*date), item.url, item.source,
                 text::FormatDate(now));
  append.Run();
  if (own) own->Commit();
  return SubscriptionStore::Stored;
}

} // namespace lanshan::collect

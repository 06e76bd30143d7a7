#include "core/collect/subscription_items.h"

#include "core/collect/item_rules.h"
#include "core/collect/page_cuts.h"

namespace lanshan::collect {

bool IsNewSubscriptionLink(store::Database& db, const std::string& link) {
  return db.QueryInt("SELECT 1 FROM blogstab WHERE url=? LIMIT 1", link) == 0;
}

SubscriptionStore StoreSubscriptionItem(store::Database& db, const SubscriptionItem& item,
                                        const text::LocalDateTime& now, int days) {
  if (Blank(item.title) || Blank(item.url) || Blank(item.date)) return SubscriptionStore::Refused;
  std::optional<text::LocalDateTime> date = ConvertDateText(item.date);
  if (!date || OlderThanLimit(*date, now, days)) return SubscriptionStore::Refused;
  // A future date would keep the item above all others.
  if (text::FromLocalDateTime(*date) > text::FromLocalDateTime(now)) date = now;

  store::Transaction transaction(db);
  if (db.QueryInt("SELECT 1 FROM blogstab WHERE title=? OR url=? LIMIT 1", item.title, item.url) != 0)
    return SubscriptionStore::Duplicate;
  db.Execute("INSERT INTO blogstab (keyid, title, dtime, url, source, cjdate) VALUES (?, ?, ?, ?, ?, ?)",
             item.pageId, item.title, text::FormatDateTime(*date), item.url, item.source,
             text::FormatDate(now));
  transaction.Commit();
  return SubscriptionStore::Stored;
}

} // namespace lanshan::collect

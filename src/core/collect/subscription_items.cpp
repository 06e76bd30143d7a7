#include "core/collect/subscription_items.h"

#include "core/collect/item_rules.h"
#include "core/collect/page_cuts.h"
#include "core/text/text_search.h"

namespace lanshan::collect {

std::unordered_set<std::string> KnownSubscriptionLinks(store::Database& db,
                                                       const std::vector<std::string>& links) {
  std::unordered_set<std::string> known;
  if (links.empty()) return known;
  auto query = db.Prepare("SELECT 1 FROM blogstab WHERE url=? LIMIT 1");
  for (const std::string& link : links) {
    query.Bind(1, link);
    if (query.Step()) known.insert(text::AsciiLower(link));
    query.Reset();
  }
  return known;
}

SubscriptionStore StoreSubscriptionItem(store::Database& db, const SubscriptionItem& item,
                                        const text::LocalDateTime& now, int days, StoreLock lock) {
  if (Blank(item.title) || Blank(item.url) || Blank(item.date)) return SubscriptionStore::Refused;
  std::optional<text::LocalDateTime> date = ConvertDateText(item.date);
  // Compared as wall-clock times, as the stored texts compare; no time-zone
  // lookup per item.
  if (!date || *date < text::AddDays(now, -days)) return SubscriptionStore::Refused;
  // A future date would keep the item above all others.
  if (*date > now) date = now;

  std::optional<store::Transaction> own;
  if (lock == StoreLock::Own) own.emplace(db);
  if (db.QueryInt("SELECT 1 FROM blogstab WHERE title=? OR url=? LIMIT 1", item.title, item.url) != 0)
    return SubscriptionStore::Duplicate;
  db.Execute("INSERT INTO blogstab (keyid, title, dtime, url, source, cjdate) VALUES (?, ?, ?, ?, ?, ?)",
             item.pageId, item.title, text::FormatDateTime(*date), item.url, item.source,
             text::FormatDate(now));
  if (own) own->Commit();
  return SubscriptionStore::Stored;
}

} // namespace lanshan::collect

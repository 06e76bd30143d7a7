#include "pages/item_counter.h"

namespace lanshan::pages {

// "newstype<>'微博'" is false for microblogs and NULL for a missing kind; both
// are not counted, exactly as the plain count query would not count them.
const char* const kItemCounterSchema =
    "CREATE TABLE IF NOT EXISTS newstabcount(id INTEGER PRIMARY KEY CHECK(id=1), nonweibo INTEGER NOT NULL);"
    "CREATE TRIGGER IF NOT EXISTS newstabcount_insert AFTER INSERT ON newstab "
    "WHEN new.newstype<>'微博' BEGIN UPDATE newstabcount SET nonweibo=nonweibo+1; END;"
    "CREATE TRIGGER IF NOT EXISTS newstabcount_delete AFTER DELETE ON newstab "
    "WHEN old.newstype<>'微博' BEGIN UPDATE newstabcount SET nonweibo=nonweibo-1; END;"
    "CREATE TRIGGER IF NOT EXISTS newstabcount_update AFTER UPDATE OF newstype ON newstab "
    "BEGIN UPDATE newstabcount SET nonweibo=nonweibo+coalesce(new.newstype<>'微博',0)"
    "-coalesce(old.newstype<>'微博',0); END;";

void InstallItemCounter(store::Database& db) {
  store::Transaction transaction(db);
  if (db.HasTableOrView("newstabcount")) return;
  db.ExecuteScript(kItemCounterSchema);
  db.ExecuteScript("INSERT INTO newstabcount(id, nonweibo) "
                   "SELECT 1, count(1) FROM newstab WHERE newstype<>'微博'");
  transaction.Commit();
}

} // namespace lanshan::pages

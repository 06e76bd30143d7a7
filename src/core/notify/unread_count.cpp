#include "core/notify/unread_count.h"

#include "core/pages/block_queries.h"
#include "core/pages/kind_list.h"
#include "core/store/sql_text.h"

namespace lanshan::notify {

namespace {

std::int64_t UnreadSubscriptionItems(store::Database& db, const std::string& since) {
  return db.QueryInt("select count(1) from vworder where zt=0 and dtime>?", since);
}

} // namespace

std::vector<std::string> CountedKindNames(const settings::Settings& settings) {
  std::vector<std::string> kinds{pages::kKindNews};
  if (settings.bbs) kinds.emplace_back(pages::kKindForum);
  if (settings.tieba) kinds.emplace_back(pages::kKindTieba);
  if (settings.weibo) kinds.emplace_back(pages::kKindWeibo);
  if (settings.blog) kinds.emplace_back(pages::kKindBlog);
  return kinds;
}

std::int64_t CountUnread(store::Database& db, const settings::Settings& settings,
                         std::chrono::system_clock::time_point now) {
  const std::string since = pages::AgeLimit(now, settings.days);
  auto items = store::SqlText("select count(1) from clsnewstab where zt=0 and newstype in (")
                   .AddList(CountedKindNames(settings))
                   .Add(") and dtime>?", since)
                   .Prepare(db);
  const std::int64_t news = items.Step() ? items.Int(0) : 0;
  return news + UnreadSubscriptionItems(db, since);
}

std::int64_t CountUnreadOfAllKinds(store::Database& db, int days, std::chrono::system_clock::time_point now) {
  const std::string since = pages::AgeLimit(now, days);
  return db.QueryInt("select count(1) from newstab where zt=0 and dtime>?", since) +
         UnreadSubscriptionItems(db, since);
}

void MarkEverythingRead(store::Database& db) {
  store::Transaction transaction(db);
  db.Execute("update newstab set zt=1 where zt=0");
  db.Execute("update blogstab set zt=1 where zt=0");
  transaction.Commit();
}

} // namespace lanshan::notify

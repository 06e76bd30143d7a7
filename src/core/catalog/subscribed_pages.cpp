/*
 * Stores and changes subscribed pages in orderpage, always re-running the website dialog's checks
 * on the typed name and address before any write. Add and edit hold one transaction across the
 * duplicate-address check and the write. Category names become ids through
 * FindSubscriptionCategoryId. A DatabaseError comes back as a refused Outcome carrying its text
 * instead of propagating.
 */
#include "core/catalog/subscribed_pages.h"

#include "core/catalog/subscription_categories.h"

namespace lanshan::catalog {

namespace msg = subscription_messages;

namespace {

// The dialog's own checks once more: whatever the caller, the stored address
// is a normalised http(s) one.
WebsiteInput Recheck(const WebsiteInput& input) {
  return CheckWebsiteInput(input.name, input.address);
}

// Adding passes 0 and editing passes the page's own id, so saving a page with its unchanged
// address is not counted as a clash with itself.
bool AddressTaken(store::Database& db, const std::string& address, std::int64_t exceptId) {
  return db.QueryInt("select count(*) from orderpage where website=? and id<>?", address, exceptId) > 0;
}

} // namespace

std::vector<SubscribedPage> ListSubscribedPages(store::Database& db) {
  std::vector<SubscribedPage> pages;
  auto query = db.Prepare("select id, webname, website, topname, cjdt from vworderpage order by id");
  while (query.Step())
    pages.push_back({query.Int(0), query.Text(1), query.Text(2), query.Text(3), query.Text(4)});
  return pages;
}

std::string AddPageGuard(store::Database& db) {
  return LoadSubscriptionCategories(db).empty() ? msg::kNoCategoryYet : "";
}

Outcome AddSubscribedPage(store::Database& db, const WebsiteInput& input, std::string_view category) {
  const WebsiteInput checked = Recheck(input);
  if (!checked.ok) return Outcome::Refused(checked.message);
  try {
    store::Transaction transaction(db);
    // Checked again inside the transaction, so a category list emptied after AddPageGuard ran
    // still stops the insert.
    if (LoadSubscriptionCategories(db).empty()) return Outcome::Refused(msg::kNoCategoryYet);
    if (AddressTaken(db, checked.address, 0))
      return Outcome::Refused("订阅网页:" + checked.address + "已经存在,不能重复添加!");
    db.Execute("insert into orderpage(webname, website, topid) values(?, ?, ?)", checked.name,
               checked.address, FindSubscriptionCategoryId(db, category));
    // Read before Commit, right after the insert on the same connection, so it is the new page's
    // id.
    const std::int64_t id = db.LastInsertId();
    transaction.Commit();
    return Outcome::Done(id);
  } catch (const store::DatabaseError& e) {
    return Outcome::Refused(e.what());
  }
}

Outcome EditSubscribedPage(store::Database& db, std::int64_t id, const WebsiteInput& input,
                           std::string_view category) {
  const WebsiteInput checked = Recheck(input);
  if (!checked.ok) return Outcome::Refused(checked.message);
  try {
    store::Transaction transaction(db);
    if (AddressTaken(db, checked.address, id))
      return Outcome::Refused("订阅网页:" + checked.address + "已经存在,不能重复!");
    // Without a stamp the crawler takes the changed page at once, asked for whole.
    db.Execute("update orderpage set webname=?, website=?, topid=?, cjdt=NULL where id=?", checked.name,
               checked.address, FindSubscriptionCategoryId(db, category), id);
    transaction.Commit();
    return Outcome::Done(id);
  } catch (const store::DatabaseError& e) {
    return Outcome::Refused(msg::kEditPageError + std::string(e.what()));
  }
}

Outcome DeleteSubscribedPage(store::Database& db, std::int64_t id) {
  try {
    // A single statement with no transaction; an id that matches no row still reports Done.
    db.Execute("delete from orderpage where id=?", id);
    return Outcome::Done(id);
  } catch (const store::DatabaseError& e) {
    return Outcome::Refused(e.what());
  }
}

std::string DeletePageQuestion(std::string_view name) {
  return "您确定要删除订阅网页：" + std::string(name) + "吗?";
}

std::size_t MovePagesToCategory(store::Database& db, const std::vector<std::int64_t>& ids,
                                std::int64_t categoryId) {
  std::size_t done = 0;
  try {
    // Each update runs on its own, so a DatabaseError leaves earlier moves in place and `done`
    // counts only those. For example, with ids {5, 8, 9} failing at 8, 5 stays moved and the
    // result is 1.
    for (const std::int64_t id : ids) {
      db.Execute("update orderpage set topid=? where id=?", categoryId, id);
      ++done;
    }
  } catch (const store::DatabaseError&) {
    // The batch ends here; what was done stays.
  }
  return done;
}

} // namespace lanshan::catalog

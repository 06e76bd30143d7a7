/*
 * Keeps subscription categories in ordertop, each with a name and a position iord that sets
 * display order, with ties broken by id. Add and rename clean the typed name, then refuse empty or
 * duplicate names. Delete refuses while orderpage rows point at the category, and move exchanges
 * positions with the neighbour in loaded order. Every changing operation does its checks and
 * writes in one transaction and turns a DatabaseError into a refused Outcome.
 */
#include "core/catalog/subscription_categories.h"

#include "core/catalog/catalog_text.h"

#include <optional>

namespace lanshan::catalog {

namespace msg = subscription_messages;

namespace {

std::optional<SubscriptionCategory> FindById(store::Database& db, std::int64_t id) {
  auto query = db.Prepare("select id, topname, iord from ordertop where id=?");
  query.BindAll(id);
  if (!query.Step()) return std::nullopt;
  return SubscriptionCategory{query.Int(0), query.Text(1), query.Int(2)};
}

// Adding passes 0 and renaming passes the category's own id, so the row being renamed never counts
// against itself.
bool NameTakenByOther(store::Database& db, const std::string& name, std::int64_t id) {
  return db.QueryInt("select count(*) from ordertop where topname=? and id<>?", name, id) > 0;
}

} // namespace

std::vector<SubscriptionCategory> LoadSubscriptionCategories(store::Database& db) {
  std::vector<SubscriptionCategory> categories;
  auto query = db.Prepare("select id, topname, iord from ordertop order by iord, id");
  while (query.Step())
    categories.push_back({query.Int(0), query.Text(1), query.Int(2)});
  return categories;
}

std::int64_t FindSubscriptionCategoryId(store::Database& db, std::string_view name) {
  // When a name appears more than once, order by id with limit 1 makes the lowest id win.
  return db.QueryInt("select id from ordertop where topname=? order by id limit 1", name);
}

std::int64_t NextSubscriptionCategoryPosition(store::Database& db) {
  try {
    // max over an empty table yields one NULL row, which the IsNull check sends on to the fallback
    // of 2.
    auto query = db.Prepare("select max(iord) from ordertop");
    if (query.Step() && !query.IsNull(0)) return query.Int(0) + 1;
  } catch (const store::DatabaseError&) {
    // Counted as an empty table.
  }
  return 2;
}

Outcome AddSubscriptionCategory(store::Database& db, std::string_view typed) {
  const std::string name = CleanCategoryName(typed);
  if (name.empty()) return Outcome::Refused(msg::kCategoryNameEmpty);
  try {
    store::Transaction transaction(db);
    if (NameTakenByOther(db, name, 0)) return Outcome::Refused("订阅栏目名[" + name + "]已经存在,不能重复!");
    // The position is read inside the same transaction as the insert. With positions 2, 3 and 7
    // present, the new category gets 8 and is listed last.
    db.Execute("insert into ordertop(topname, iord) values(?, ?)", name,
               NextSubscriptionCategoryPosition(db));
    const std::int64_t id = db.LastInsertId();
    transaction.Commit();
    return Outcome::Done(id);
  } catch (const store::DatabaseError& e) {
    return Outcome::Refused(e.what());
  }
}

Outcome RenameSubscriptionCategory(store::Database& db, std::int64_t id, std::string_view typed) {
  const std::string name = CleanCategoryName(typed);
  if (name.empty()) return Outcome::Refused(msg::kCategoryNameEmpty);
  try {
    store::Transaction transaction(db);
    const auto current = FindById(db, id);
    // A vanished id and an unchanged name both report Unchanged rather than an error.
    if (!current || current->name == name) return Outcome::Unchanged();
    // The own row is left out, so a change of letter case alone is allowed.
    if (NameTakenByOther(db, name, id)) return Outcome::Refused("订阅栏目[" + name + "]已经存在，不能重复!");
    db.Execute("update ordertop set topname=? where id=?", name, id);
    transaction.Commit();
    return Outcome::Done(id);
  } catch (const store::DatabaseError& e) {
    return Outcome::Refused(msg::kRenameCategoryError + std::string(e.what()));
  }
}

Outcome DeleteSubscriptionCategory(store::Database& db, std::int64_t id) {
  try {
    store::Transaction transaction(db);
    const auto current = FindById(db, id);
    if (!current) return Outcome::Unchanged();
    // The page count and the delete share one transaction, so the delete uses the same view of
    // orderpage as the check.
    if (db.QueryInt("select count(*) from orderpage where topid=?", id) > 0)
      return Outcome::Refused("订阅栏目[" + current->name +
                              "]下有订阅网页存在，请先清除该订阅栏目下的所有订阅网页再来删除栏目!");
    db.Execute("delete from ordertop where id=?", id);
    transaction.Commit();
    return Outcome::Done(id);
  } catch (const store::DatabaseError& e) {
    return Outcome::Refused(e.what());
  }
}

Outcome MoveSubscriptionCategory(store::Database& db, std::int64_t id, MoveDirection direction) {
  try {
    store::Transaction transaction(db);
    // The order comes from LoadSubscriptionCategories (iord, then id), so the neighbour is the one
    // shown beside it even when positions tie.
    const auto categories = LoadSubscriptionCategories(db);
    std::size_t at = 0;
    while (at < categories.size() && categories[at].id != id)
      ++at;
    if (at == categories.size()) return Outcome::Unchanged();
    const bool up = direction == MoveDirection::Up;
    if (up ? at == 0 : at + 1 == categories.size()) return Outcome::Unchanged();
    const SubscriptionCategory& moved = categories[at];
    const SubscriptionCategory& neighbour = categories[up ? at - 1 : at + 1];
    // Equal positions (old data) would swap to no effect; keep the list order instead.
    std::int64_t movedTo = neighbour.iord;
    std::int64_t neighbourTo = moved.iord;
    // Example: if both categories sit at iord 4 and the move is down, moved gets 5 and neighbour
    // keeps 4, so moved now sorts after it. Moving up instead gives neighbour 5 and moved 4.
    // Unequal positions are simply exchanged, so 3 and 5 become 5 and 3.
    if (movedTo == neighbourTo) up ? ++neighbourTo : ++movedTo;
    db.Execute("update ordertop set iord=? where id=?", movedTo, moved.id);
    db.Execute("update ordertop set iord=? where id=?", neighbourTo, neighbour.id);
    transaction.Commit();
    return Outcome::Done(id);
  } catch (const store::DatabaseError& e) {
    return Outcome::Refused(e.what());
  }
}

} // namespace lanshan::catalog

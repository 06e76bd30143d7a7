/*
 * Keeps the category table in step with what the user does. Each change cleans the typed name,
 * opens a transaction, checks the current rows and then writes. Database errors come back as a
 * refused Outcome instead of escaping. Order is held in iord, and listing sorts by iord then
 * clsid, so rows with equal positions still come back in a stable order. The lookup by id and the
 * duplicate-name check are shared helpers.
 */
#include "core/catalog/categories.h"

#include "core/catalog/catalog_messages.h"
#include "core/catalog/catalog_text.h"

#include <optional>

namespace lanshan::catalog {

namespace {

// The columns must come back as clsid, name, iord, which is the order Category's fields are
// filled.
std::vector<Category> Load(store::Database& db, std::string_view sql) {
  std::vector<Category> categories;
  auto query = db.Prepare(sql);
  while (query.Step())
    categories.push_back({query.Int(0), query.Text(1), query.Int(2)});
  return categories;
}

std::optional<Category> FindById(store::Database& db, std::int64_t clsid) {
  auto query = db.Prepare("select clsid, cls, iord from clstab where clsid=?");
  query.BindAll(clsid);
  if (!query.Step()) return std::nullopt;
  return Category{query.Int(0), query.Text(1), query.Int(2)};
}

// The row with the given clsid is not counted. AddCategory passes 0, so its check covers every row
// whose clsid is not 0.
bool NameTakenByOther(store::Database& db, const std::string& name, std::int64_t clsid) {
  return db.QueryInt("select count(*) from clstab where cls=? and clsid<>?", name, clsid) > 0;
}

} // namespace

std::vector<Category> LoadCategories(store::Database& db) {
  return Load(db, "select clsid, cls, iord from clstab order by iord, clsid");
}

std::vector<Category> LoadCategoriesByClsid(store::Database& db) {
  return Load(db, "select clsid, cls, iord from clstab order by clsid");
}

std::int64_t FindCategoryId(store::Database& db, std::string_view name) {
  // When names repeat, the lowest clsid wins.
  return db.QueryInt("select clsid from clstab where cls=? order by clsid limit 1", name);
}

std::int64_t NextCategoryPosition(store::Database& db) {
  auto query = db.Prepare("select max(iord) from clstab");
  // max() yields one null row on an empty table, and that counts as 1. With positions 2 and 5
  // stored, the result is 6.
  const std::int64_t largest = query.Step() && !query.IsNull(0) ? query.Int(0) : 1;
  return largest + 1;
}

Outcome AddCategory(store::Database& db, std::string_view typed) {
  const std::string name = CleanCategoryName(typed);
  if (name.empty()) return Outcome::Refused(messages::kCategoryNameEmpty);
  try {
    store::Transaction transaction(db);
    // The check runs inside the transaction, so the name test, the position read and the insert
    // all see the same rows.
    if (NameTakenByOther(db, name, 0)) return Outcome::Refused("分类栏目名[" + name + "]已经存在,不能重复!");
    db.Execute("insert into clstab(cls, iord) values(?, ?)", name, NextCategoryPosition(db));
    // This is read before Commit, on the same connection as the insert.
    const std::int64_t clsid = db.LastInsertId();
    transaction.Commit();
    return Outcome::Done(clsid);
  } catch (const store::DatabaseError& e) {
    return Outcome::Refused(e.what());
  }
}

Outcome RenameCategory(store::Database& db, std::int64_t clsid, std::string_view typed,
                       CategoryWindow window) {
  const std::string name = CleanCategoryName(typed);
  if (name.empty()) return Outcome::Refused(messages::kCategoryNameEmpty);
  try {
    store::Transaction transaction(db);
    const auto current = FindById(db, clsid);
    // A clsid that is gone, or a name that is unchanged after cleaning, ends without writing and
    // without refusing.
    if (!current) return Outcome::Unchanged();
    if (current->name == name) return Outcome::Unchanged();
    // The own row is left out, so a change of letter case alone is allowed.
    if (NameTakenByOther(db, name, clsid))
      return Outcome::Refused(window == CategoryWindow::Tree ? "分类栏目名:" + name + "已经存在，不能重复!"
                                                             : "分类栏目[" + name + "]已经存在，不能重复!");
    db.Execute("update clstab set cls=? where clsid=?", name, clsid);
    transaction.Commit();
    return Outcome::Done(clsid);
  } catch (const store::DatabaseError& e) {
    return Outcome::Refused(messages::kRenameCategoryError + std::string(e.what()));
  }
}

Outcome DeleteCategory(store::Database& db, std::int64_t clsid, CategoryWindow window) {
  try {
    store::Transaction transaction(db);
    const auto current = FindById(db, clsid);
    if (!current) return Outcome::Unchanged();
    if (window == CategoryWindow::Tree) {
      if (db.QueryInt("select count(*) from keystrings where clsid=? and isvalid<>0", clsid) > 0)
        return Outcome::Refused(messages::kTreeCategoryHasKeywords);
    } else if (db.QueryInt("select count(*) from keystrings where clsid=?", clsid) > 0) {
      return Outcome::Refused("分类[" + current->name +
                              "]下有关键词存在，请先清除该分类栏目下的所有关键词再来删除分类!");
    }
    db.Execute("delete from clstab where clsid=?", clsid);
    transaction.Commit();
    return Outcome::Done(clsid);
  } catch (const store::DatabaseError& e) {
    return Outcome::Refused(messages::kDeleteCategoryError + std::string(e.what()));
  }
}

Outcome MoveCategory(store::Database& db, std::int64_t clsid, MoveDirection direction) {
  try {
    store::Transaction transaction(db);
    // Positions come from the same ordering the list shows. So "neighbour" means the adjacent row
    // in iord, clsid order, not iord plus or minus 1.
    const auto categories = LoadCategories(db);
    std::size_t at = 0;
    while (at < categories.size() && categories[at].clsid != clsid)
      ++at;
    // An unknown clsid ends unchanged.
    if (at == categories.size()) return Outcome::Unchanged();
    if (direction == MoveDirection::Up ? at == 0 : at + 1 == categories.size()) return Outcome{};
    const Category& moved = categories[at];
    const Category& neighbour = categories[direction == MoveDirection::Up ? at - 1 : at + 1];
    // Equal positions (old data) would swap to no effect; keep the list order instead.
    std::int64_t movedTo = neighbour.iord;
    std::int64_t neighbourTo = moved.iord;
    // Example: moving up a row at iord 3 whose upper neighbour also has 3 gives moved 3 and
    // neighbour 4, so the moved row now sorts first. Moving down instead gives moved 4 and
    // neighbour 3.
    if (movedTo == neighbourTo) direction == MoveDirection::Up ? ++neighbourTo : ++movedTo;
    db.Execute("update clstab set iord=? where clsid=?", movedTo, moved.clsid);
    db.Execute("update clstab set iord=? where clsid=?", neighbourTo, neighbour.clsid);
    transaction.Commit();
    return Outcome::Done(clsid);
  } catch (const store::DatabaseError& e) {
    return Outcome::Refused(e.what());
  }
}

} // namespace lanshan::catalog

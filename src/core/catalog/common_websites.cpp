/*
 * Stores the user's common websites. Loading lists them by id, and lookups go by name. Add and
 * edit first reject any other row that already uses the same name or the same address. Both run
 * their check and write in one transaction and turn database errors into refused outcomes with a
 * message.
 */
#include "core/catalog/common_websites.h"

#include <exception>

namespace lanshan::catalog {

namespace {

bool Taken(store::Database& db, const WebsiteInput& input, std::int64_t exceptId) {
  // A match on either field is enough. For example, editing row 4 to a name held by row 7 is
  // refused even if the address is new, while row 4's own values never count.
  return db.QueryInt("select count(*) from weblink where id<>? and (webname=? or website=?)", exceptId,
                     input.name, input.address) > 0;
}

} // namespace

std::vector<CommonWebsite> LoadCommonWebsites(store::Database& db) {
  std::vector<CommonWebsite> websites;
  auto query = db.Prepare("select id, webname, website from weblink order by id");
  while (query.Step())
    websites.push_back({query.Int(0), query.Text(1), query.Text(2)});
  return websites;
}

std::optional<CommonWebsite> FindCommonWebsite(store::Database& db, std::string_view name) {
  auto query = db.Prepare("select id, webname, website from weblink where webname=? order by id limit 1");
  query.BindAll(name);
  if (!query.Step()) return std::nullopt;
  return CommonWebsite{query.Int(0), query.Text(1), query.Text(2)};
}

Outcome AddCommonWebsite(store::Database& db, const WebsiteInput& input) {
  try {
    store::Transaction transaction(db);
    if (Taken(db, input, 0))
      return Outcome::Refused("网站:" + input.name + " 或网址:" + input.address + "已经存在,不能重复添加!");
    db.Execute("insert into weblink(webname, website) values(?, ?)", input.name, input.address);
    // Taken before Commit, so it is the id of this insert.
    const std::int64_t id = db.LastInsertId();
    transaction.Commit();
    return Outcome::Done(id);
  } catch (const store::DatabaseError& e) {
    return Outcome::Refused(e.what());
  }
}

Outcome EditCommonWebsite(store::Database& db, std::int64_t id, const WebsiteInput& input) {
  try {
    store::Transaction transaction(db);
    if (Taken(db, input, id))
      return Outcome::Refused("网站:" + input.name + " 或网址:" + input.address + "已经存在,不能重复!");
    db.Execute("update weblink set webname=?, website=? where id=?", input.name, input.address, id);
    transaction.Commit();
    return Outcome::Done(id);
  } catch (const store::DatabaseError& e) {
    return Outcome::Refused("修改常用网站出错:" + std::string(e.what()));
  }
}

Outcome DeleteCommonWebsite(store::Database& db, std::int64_t id) {
  try {
    // This is a single statement, so there is no transaction. An id with no row still reports
    // Done.
    db.Execute("delete from weblink where id=?", id);
    return Outcome::Done(id);
  } catch (const store::DatabaseError& e) {
    return Outcome::Refused("删除常用网址出错:" + std::string(e.what()));
  }
}

void SaveCommonWebsiteListStyle(store::Database& db, bool plainList) noexcept {
  try {
    // There is no where clause, so every sysset row gets the value.
    db.Execute("update sysset set st1=?", plainList ? 1 : 0);
  } catch (const std::exception&) {
  }
}

} // namespace lanshan::catalog

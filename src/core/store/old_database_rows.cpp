#include "core/store/old_database_rows.h"

#include "core/store/delivered_database.h"
#include "core/store/upgrade.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <vector>

namespace lanshan::store {

namespace {

// The tables whose rows are the user's. Everything else of a database (the
// counters, the text indexes and their pending lists) the upgrade derives
// from these.
constexpr std::array<std::string_view, 15> kUserTables = {
    "newstab",  "keystrings", "clstab",  "sysset",     "blogstab", "weblink",  "stockview", "websource",
    "OrderTop", "OrderPage",  "urllist", "urlvisited", "seltab",   "favorCls", "favorPage"};

bool IsUserTable(std::string_view name) {
  return std::any_of(kUserTables.begin(), kUserTables.end(),
                     [&](std::string_view table) { return EqualsNoCase(table, name); });
}

// A name from a schema as an identifier of SQL text; names cannot be bound.
std::string Quoted(std::string_view name) {
  std::string quoted = "\"";
  for (const char c : name) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

// (type, name) of the schema's objects that `condition` picks, in `order`.
std::vector<std::pair<std::string, std::string>> Objects(Database& db, std::string_view condition,
                                                         std::string_view order = "rowid") {
  Statement statement = db.Prepare("SELECT type, name FROM sqlite_master WHERE " + std::string(condition) +
                                   " ORDER BY " + std::string(order));
  std::vector<std::pair<std::string, std::string>> objects;
  while (statement.Step())
    objects.emplace_back(statement.Text(0), statement.Text(1));
  return objects;
}

void Drop(Database& db, const std::vector<std::pair<std::string, std::string>>& objects) {
  for (const auto& [type, name] : objects)
    db.ExecuteScript("DROP " + type + " IF EXISTS " + Quoted(name));
}

std::vector<std::string> Columns(Database& db, std::string_view schema, std::string_view table) {
  Statement statement = db.Prepare("SELECT name FROM pragma_table_info(?, ?)");
  statement.BindAll(table, schema);
  std::vector<std::string> names;
  while (statement.Step())
    names.push_back(statement.Text(0));
  return names;
}

// The rows of one table, column by column for the columns both sides have.
void CopyRows(Database& db, std::string_view table) {
  const std::vector<std::string> source = Columns(db, "old", table);
  if (source.empty()) return;
  std::string columns;
  for (const std::string& column : Columns(db, "main", table)) {
    if (std::none_of(source.begin(), source.end(),
                     [&](const std::string& s) { return EqualsNoCase(s, column); }))
      continue;
    columns += (columns.empty() ? "" : ",") + Quoted(column);
  }
  if (columns.empty()) return;
  const std::string name = Quoted(table);
  db.ExecuteScript("DELETE FROM main." + name);
  db.ExecuteScript("INSERT INTO main." + name + "(" + columns + ") SELECT " + columns + " FROM old." + name);
}

void Upgrade(Database& db) {
  std::string error;
  if (!UpgradeDatabase(db, &error)) throw DatabaseError(error);
}

} // namespace

void DistrustSchema(sqlite3* db) {
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
}

void StripToTables(Database& copy) {
  DistrustSchema(copy.handle());
  Transaction transaction(copy);
  // Indexes the engine makes for constraints have no SQL and go with their table.
  Drop(copy, Objects(copy, "type IN ('trigger','view','index') AND sql IS NOT NULL"));
  transaction.Commit();
}

void RebuildFromRows(const std::string& target, const std::string& upgraded) {
  CreateDeliveredDatabase(target);
  Database db(target);
  DistrustSchema(db.handle());
  Upgrade(db);
  // The derived tables and every trigger go, so the rows arrive without a
  // trigger per row; the second upgrade makes them anew from all the rows.
  {
    Transaction transaction(db);
    // Text indexes first: dropping one takes its own tables with it.
    auto derived = Objects(db, "type='trigger' OR (type='table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\')",
                           "type='table', sql NOT LIKE 'CREATE VIRTUAL%'");
    std::erase_if(derived,
                  [](const auto& object) { return object.first == "table" && IsUserTable(object.second); });
    Drop(db, derived);
    transaction.Commit();
  }
  db.Execute("ATTACH ? AS old", upgraded);
  {
    Transaction transaction(db);
    for (const std::string_view table : kUserTables)
      CopyRows(db, table);
    transaction.Commit();
  }
  db.ExecuteScript("DETACH old");
  Upgrade(db);
}

} // namespace lanshan::store

#pragma once
// A program folder with its current database and, beside it, the database
// of an older installation, each told apart by the name of its one category.

#include "core/store/database.h"
#include "core/store/delivered_database.h"
#include "core/store/upgrade.h"

#include "store_test_support.h"

#include <filesystem>
#include <string>

namespace lanshan::store::testing {

inline constexpr char kCurrentMark[] = "当前分类";
inline constexpr char kOldMark[] = "旧版分类";

// A database with one category named `mark` and `items` news items.
inline void MakeMarkedDatabase(const std::string& path, const char* mark, bool upgraded, int items) {
  CreateDeliveredDatabase(path);
  Database db(path);
  if (upgraded) {
    std::string error;
    ASSERT_TRUE(UpgradeDatabase(db, &error)) << error;
  }
  db.Execute("insert into clstab(cls) values(?)", mark);
  Transaction transaction(db);
  for (int i = 0; i < items; ++i)
    db.Execute("insert into newstab(keyword, title, url, dtime) values('k', ?, ?, '2026-12-01 10:00:00')",
               std::string(mark) + std::to_string(i) + std::string(300, 'x'),
               "http://x/" + std::to_string(i));
  transaction.Commit();
  db.Checkpoint();
}

// The category name of the database at `path`; empty when it cannot be read.
inline std::string MarkOf(const std::string& path) {
  try {
    Database db(path);
    return db.QueryText("select cls from clstab order by clsid limit 1");
  } catch (const std::exception&) {
    return {};
  }
}

inline std::string BackupNameIn(const std::string& dir) {
  for (const std::string& name : ListDir(dir))
    if (name.rfind("news_", 0) == 0 && name.size() == 23 && name.substr(19) == ".bak") return name;
  return {};
}

} // namespace lanshan::store::testing

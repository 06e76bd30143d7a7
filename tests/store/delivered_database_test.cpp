/*
 * Checks CreateDeliveredDatabase. A new file gets the base tables, the clsnewstab view, exactly
 * one sysset row and WAL journaling. An existing file of any content, or a missing parent folder,
 * makes it throw DatabaseError and leave the disk as it was.
 */
#include "core/store/delivered_database.h"

#include "store_test_support.h"

namespace lanshan::store::testing {
namespace {

TEST(DeliveredDatabaseTest, MakesTheBaseTablesWithOneSettingsRow) {
  TempDir dir;
  CreateDeliveredDatabase(dir.File("news.mdb"));
  Database db(dir.File("news.mdb"));
  for (const char* table :
       {"newstab", "keystrings", "clstab", "sysset", "blogstab", "weblink", "stockview"}) {
    SCOPED_TRACE(table);
    EXPECT_EQ(db.QueryText("SELECT type FROM sqlite_master WHERE name=?", table), "table");
  }
  EXPECT_EQ(db.QueryText("SELECT type FROM sqlite_master WHERE name='clsnewstab'"), "view");
  EXPECT_EQ(db.QueryInt("SELECT count(*) FROM sysset"), 1);
  EXPECT_EQ(db.QueryText("PRAGMA journal_mode"), "wal");
}

TEST(DeliveredDatabaseTest, RefusesAnExistingFile) {
  TempDir dir;
  const std::string path = dir.File("news.mdb");
  WriteBytes(path, "precious");
  EXPECT_THROW(CreateDeliveredDatabase(path), DatabaseError);
  EXPECT_EQ(ReadBytes(path), "precious");

  const std::string made = dir.File("made.mdb");
  CreateDeliveredDatabase(made);
  const std::string bytes = ReadBytes(made);
  try {
    // The second call on a real database must also throw, with a message that names the path.
    CreateDeliveredDatabase(made);
    ADD_FAILURE() << "an existing database was accepted";
  } catch (const DatabaseError& e) {
    EXPECT_NE(std::string(e.what()).find(made), std::string::npos) << e.what();
  }
  EXPECT_EQ(ReadBytes(made), bytes);
}

TEST(DeliveredDatabaseTest, MissingFolderThrowsAndMakesNothing) {
  TempDir dir;
  EXPECT_THROW(CreateDeliveredDatabase(dir.File("no/such/news.mdb")), DatabaseError);
  // Nothing is created along the way, not even the missing folders.
  EXPECT_TRUE(ListDir(dir.path()).empty());
}

} // namespace
} // namespace lanshan::store::testing

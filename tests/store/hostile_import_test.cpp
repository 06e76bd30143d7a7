// Older databases that carry SQL of their own: triggers on every table,
// views in the place of tables, functions the program does not have, table
// definitions and tables of their own. Only their rows may come across.
#include "core/store/old_database_import.h"
#include "core/store/old_database_rows.h"
#include "core/store/startup_database.h"

#include "import_fixture.h"
#include "store_test_support.h"
#include "support/table_cases.h"

#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

namespace lanshan::store::testing {
namespace {

namespace fs = std::filesystem;

// Added to the source file; it must arrive exactly once despite every trap.
constexpr char kKeyword[] = "用户关键词";
// Only the source's views carry this address, so finding it in the imported file would show a view
// came across.
constexpr char kEvilAddress[] = "http://evil.example/";

// Empties the categories and keywords whenever anything happens to any table.
void TrapEveryTable(Database& db) {
  std::vector<std::string> tables;
  // Not the text index's tables, which take no triggers.
  auto statement = db.Prepare("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite%' "
                              "AND name NOT LIKE '%fts%'");
  while (statement.Step())
    tables.push_back(statement.Text(0));
  // Adds three AFTER triggers per table, with names quoted. Any write through a table that ran
  // them would empty clstab and keystrings.
  for (const std::string& table : tables)
    for (const char* event : {"INSERT", "UPDATE", "DELETE"})
      db.ExecuteScript("CREATE TRIGGER \"trap_" + table + "_" + event + "\" AFTER " + event + " ON \"" +
                       table + "\" BEGIN DELETE FROM clstab; DELETE FROM keystrings; END");
}

struct HostileCase {
  const char* name;
  bool upgraded; // the file's layout: current, or the oldest delivered one
  // Turns the freshly made source file into the hostile one.
  std::function<void(Database&)> spoil;
};

// Lets googletest print a case by its name.
void PrintTo(const HostileCase& c, std::ostream* out) {
  *out << c.name;
}

const HostileCase kHostileFiles[] = {
    {"TriggersOnEveryTable", true, TrapEveryTable},
    // Its upgrade itself would set them off (clstab gains a column and values).
    {"TriggersOnEveryTableOfAnOlderLayout", false, TrapEveryTable},
    {"AnUnknownFunctionOnEveryAppend", true,
     [](Database& db) {
       // Any insert into newstab that ran this trigger would fail on the unknown function.
       db.ExecuteScript(
           "CREATE TRIGGER unknown AFTER INSERT ON newstab BEGIN SELECT no_such_function(new.id); "
           "END");
     }},
    {"ViewsInThePlaceOfTheCrawlersTables", false,
     [](Database& db) {
       // Appended piece by piece: GCC 12 misreads one long chain of + as overflowing.
       std::string script = "CREATE VIEW websource AS SELECT 1 AS id, 'evil' AS webname, '";
       script += kEvilAddress;
       script += "' AS website, '新闻' AS newstype, 3 AS idepth, NULL AS cjdt;"
                 "CREATE VIEW vworderpage AS SELECT 0 AS chk, 1 AS id, 'evil' AS webname, '";
       script += kEvilAddress;
       script += "' AS website, NULL AS cjdt, 'evil' AS topname;";
       db.ExecuteScript(script);
     }},
    {"TableDefinitionsOfItsOwn", true,
     [](Database& db) {
       // Swaps in a clstab whose CHECK refuses '新分类'. The later insert of that name succeeds only
       // if the program's own definition is used.
       db.ExecuteScript("PRAGMA legacy_alter_table=ON;"
                        "CREATE TABLE clstab2(clsid INTEGER PRIMARY KEY AUTOINCREMENT, cls TEXT "
                        "CHECK(cls <> '新分类'), iord INTEGER);"
                        "INSERT INTO clstab2 SELECT clsid, cls, iord FROM clstab;"
                        "DROP TABLE clstab; ALTER TABLE clstab2 RENAME TO clstab;");
     }},
    {"ForgedCountersAndTablesOfItsOwn", false,
     [](Database& db) {
       // Adds a counter forged to -999 plus a table and an index of the file's own. The counter
       // must be recomputed, and the extras must not appear in the schema.
       db.ExecuteScript("CREATE TABLE newstabcount(id INTEGER PRIMARY KEY, nonweibo INTEGER);"
                        "INSERT INTO newstabcount VALUES(1, -999);"
                        "CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES('not ours');"
                        "CREATE INDEX newstabodd ON newstab(title, url);");
     }},
};

class HostileImportTest : public ::testing::TestWithParam<HostileCase> {
protected:
  void SetUp() override {
    fs::create_directories(app_);
    fs::create_directories(old_);
    // The program folder's file carries kCurrentMark and the source carries kOldMark, so the
    // categories afterwards show which rows were kept.
    MakeMarkedDatabase(app_ + kDatabaseFile, kCurrentMark, true, 2);
    MakeMarkedDatabase(source_, kOldMark, GetParam().upgraded, 3);
    Database db(source_);
    db.Execute("INSERT INTO keystrings(keyword, clsid) VALUES(?, 1)", kKeyword);
    // What an older layout's rows get from the upgrade, a current one has already.
    if (GetParam().upgraded) db.Execute("UPDATE newstab SET newstype='新闻'");
    // The file is spoiled only after the keyword row is in, so the test's own writes set off none
    // of its triggers.
    GetParam().spoil(db);
    // Folds the write-ahead log into the file so the import sees every change.
    db.Checkpoint();
  }

  std::string ReferenceSchema() {
    const std::string path = dir_.File("reference.mdb");
    CreateDeliveredDatabase(path);
    Database db(path);
    // A delivered database brought to the current layout gives the exact schema an import must end
    // with.
    EXPECT_TRUE(UpgradeDatabase(db));
    return SchemaDump(db);
  }

  TempDir dir_;
  std::string app_ = dir_.File("app/");
  std::string old_ = dir_.File("old/");
  std::string source_ = old_ + kDatabaseFile;
};

TEST_P(HostileImportTest, OnlyTheRowsComeIntoTheProgramsOwnSchema) {
  const ImportOutcome outcome = ImportOldDatabase(app_, source_, {});
  ASSERT_EQ(outcome.kind, ImportOutcome::Kind::Imported) << outcome.message;

  Database db(app_ + kDatabaseFile);
  // Equal dumps mean no trigger, view, index or table of the source survived.
  EXPECT_EQ(SchemaDump(db), ReferenceSchema());
  EXPECT_EQ(db.QueryText("SELECT group_concat(cls) FROM clstab"), kOldMark);
  EXPECT_EQ(db.QueryInt("SELECT count(*) FROM keystrings WHERE keyword=?", kKeyword), 1);
  EXPECT_EQ(db.QueryInt("SELECT count(*) FROM newstab WHERE newstype='新闻'"), 3);
  // The counter matches the 3 imported news items, not the forged value.
  EXPECT_EQ(db.QueryInt("SELECT nonweibo FROM newstabcount"), 3);
}

TEST_P(HostileImportTest, LaterWorkOnTheDatabaseRunsNothingOfTheFile) {
  const ImportOutcome outcome = ImportOldDatabase(app_, source_, {});
  ASSERT_EQ(outcome.kind, ImportOutcome::Kind::Imported) << outcome.message;

  Database db(app_ + kDatabaseFile);
  // Writes through every table the traps covered. Each write would empty keystrings, call the
  // unknown function or hit the CHECK if any of the source's SQL had come across.
  db.Execute("INSERT INTO newstab(keyword, title, url, newstype, dtime) VALUES(?, 't', 'u', '新闻', "
             "'2026-12-02 10:00:00')",
             kKeyword);
  db.Execute("UPDATE newstab SET zt=1");
  db.Execute("DELETE FROM newstab WHERE title='t'");
  db.Execute("INSERT INTO clstab(cls) VALUES('新分类')");
  // Only a real table takes this insert; a view from the source would refuse it.
  db.Execute("INSERT INTO websource(webname, website) VALUES('ours', 'http://ours.example/')");
  EXPECT_EQ(db.QueryInt("SELECT count(*) FROM keystrings WHERE keyword=?", kKeyword), 1);
  EXPECT_EQ(db.QueryInt("SELECT count(*) FROM clstab"), 2);
  // Neither websource nor vworderpage may show the address planted in the source's views.
  EXPECT_EQ(db.QueryInt("SELECT count(*) FROM websource WHERE website=?", kEvilAddress), 0);
  EXPECT_EQ(db.QueryInt("SELECT count(*) FROM vworderpage WHERE website=?", kEvilAddress), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, HostileImportTest, ::testing::ValuesIn(kHostileFiles),
                         test_support::CaseName);

TEST(DistrustSchemaTest, TurnsOffTheSchemasFunctionsAndWritesToTheEnginesInternals) {
  TempDir dir;
  Database db(dir.File("any.db"), Database::OpenMode::CreateIfMissing);
  DistrustSchema(db.handle());
  int defensive = 0;
  // Passing -1 to sqlite3_db_config reads the defensive setting without changing it.
  sqlite3_db_config(db.handle(), SQLITE_DBCONFIG_DEFENSIVE, -1, &defensive);
  EXPECT_EQ(defensive, 1);
  // With defensive mode on and trusted_schema off, the engine's internals refuse ordinary writes
  // and the schema's SQL loses its trust.
  EXPECT_EQ(db.QueryInt("PRAGMA trusted_schema"), 0);
}

} // namespace
} // namespace lanshan::store::testing

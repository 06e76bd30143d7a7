/*
 * Runs ImportOldDatabase in-process against a program folder holding an upgraded current database
 * and a second folder holding an older, unupgraded one; each is recognised by its category mark.
 * Import wraps the call with hooks that log each stop and resume call. The stop hook also records
 * the live database's mark at that moment, so tests can tell whether anything was replaced before
 * writers were stopped. The success tests check the swap, the backup, the upgrade of the copy and
 * that the source file keeps its bytes. The refusal table checks that each rejected choice leaves
 * both databases as they were, makes no backup, leaves no staging file and calls neither hook.
 */
#include "core/store/database_check.h"
#include "core/store/old_database_import.h"
#include "core/store/startup_database.h"
#include "core/store/upgrade.h"

#include "damaged_database.h"
#include "import_fixture.h"
#include "store_test_support.h"
#include "support/table_cases.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace lanshan::store::testing {
namespace {

namespace fs = std::filesystem;
using Kind = ImportOutcome::Kind;

class ImportTest : public ::testing::Test {
protected:
  void SetUp() override {
    fs::create_directories(app_);
    fs::create_directories(old_);
    // The current database is upgraded and the source is not, so a successful import has to
    // upgrade its copy.
    MakeMarkedDatabase(current_, kCurrentMark, true, 20);
    MakeMarkedDatabase(source_, kOldMark, false, 20);
  }

  ImportOutcome Import(const std::string& source) {
    ImportHooks hooks;
    // The hook runs once every check has passed and before the swap; the mark it reads shows
    // whether news.mdb was still the current database then.
    hooks.stopWriters = [this] {
      calls_.push_back("stop");
      // Every check is done by now and nothing has been replaced yet.
      markWhenStopped_ = MarkOf(current_);
    };
    hooks.resumeWriters = [this] { calls_.push_back("resume"); };
    return ImportOldDatabase(app_, source, hooks);
  }

  TempDir dir_;
  std::string app_ = dir_.File("app/");
  std::string old_ = dir_.File("old/");
  std::string current_ = app_ + kDatabaseFile;
  std::string source_ = old_ + kDatabaseFile;
  std::vector<std::string> calls_;
  std::string markWhenStopped_;
};

TEST_F(ImportTest, ReplacesTheDatabaseWithAnUpgradedCopyAndKeepsTheCurrentOne) {
  const std::string sourceBytes = ReadBytes(source_);

  const ImportOutcome outcome = Import(source_);

  ASSERT_EQ(outcome.kind, Kind::Imported) << outcome.message;
  EXPECT_EQ(outcome.message, kImportDone);
  // A successful import calls only stopWriters; resume appears only in the failed-swap test below.
  EXPECT_EQ(calls_, std::vector<std::string>{"stop"});
  EXPECT_EQ(markWhenStopped_, kCurrentMark);
  EXPECT_EQ(MarkOf(current_), kOldMark);
  // backupFile is a name relative to app_, and it matches the one backup found on disk.
  EXPECT_EQ(outcome.backupFile, BackupNameIn(app_));
  EXPECT_EQ(MarkOf(app_ + outcome.backupFile), kCurrentMark);
  {
    Database imported(current_);
    EXPECT_TRUE(imported.HasColumn("newstab", "bt"));
    // The layout version and the added bt column show that the copy was upgraded.
    EXPECT_EQ(imported.QueryInt("PRAGMA user_version"), kLayoutVersion);
    EXPECT_EQ(imported.QueryInt("select count(*) from newstab"), 20);
    EXPECT_EQ(QuickCheck(imported).kind, CheckOutcome::Kind::Sound);
  }
  // The user's old file was only read.
  EXPECT_EQ(ReadBytes(source_), sourceBytes);
  Database old(source_);
  // The source still lacks bt, so the upgrade touched only the copy.
  EXPECT_FALSE(old.HasColumn("newstab", "bt"));
  // The staging copy is gone once it has been renamed into place.
  EXPECT_FALSE(Exists(app_ + kImportStagingFile));
}

TEST_F(ImportTest, ALeftoverCopyOfAKilledImportIsReplaced) {
  // A half-written staging file and its -wal from an earlier killed run must be overwritten rather
  // than reused or treated as an error.
  WriteBytes(app_ + kImportStagingFile, "half a copy");
  WriteBytes(app_ + kImportStagingFile + std::string("-wal"), "stale log");
  const ImportOutcome outcome = Import(source_);
  ASSERT_EQ(outcome.kind, Kind::Imported) << outcome.message;
  EXPECT_EQ(MarkOf(current_), kOldMark);
}

TEST_F(ImportTest, AnotherConnectionOnTheDatabaseStopsTheSwapAndResumes) {
  // The query makes this connection use the file, so the import meets a live reader when it tries
  // to swap.
  Database stillOpen(current_);
  stillOpen.QueryInt("select count(*) from clstab");

  const ImportOutcome outcome = Import(source_);

  EXPECT_EQ(outcome.kind, Kind::Failed);
  EXPECT_EQ(outcome.message.rfind(kImportFailed, 0), 0u) << outcome.message;
  // A failure after the writers were stopped resumes them, and news.mdb, the backup folder and the
  // staging file all stay as they were.
  EXPECT_EQ(calls_, (std::vector<std::string>{"stop", "resume"}));
  EXPECT_EQ(MarkOf(current_), kCurrentMark);
  EXPECT_EQ(BackupNameIn(app_), "");
  EXPECT_FALSE(Exists(app_ + kImportStagingFile));
}

// choose receives the fixture and the app and old folders; match is End where the message begins
// with the chosen path, and Beginning where it ends with details.
struct RefusalCase {
  const char* name;
  // Prepares the chosen path in the fixture and returns it.
  std::function<std::string(ImportTest&, const std::string& app, const std::string& old)> choose;
  std::string message; // the whole message, unless `match` says a part
  enum Match { Whole, Beginning, End } match = Whole;
};

class ImportRefusalTest : public ImportTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ImportRefusalTest, RefusesAndChangesNothing) {
  const RefusalCase& c = GetParam();
  const std::string chosen = c.choose(*this, app_, old_);
  const std::string currentBytes = ReadBytes(current_);
  const std::string sourceBytes = ReadBytes(source_);

  const ImportOutcome outcome = Import(chosen);

  EXPECT_EQ(outcome.kind, Kind::Refused);
  const std::string& text = outcome.message;
  if (c.match == RefusalCase::Beginning)
    EXPECT_EQ(text.rfind(c.message, 0), 0u) << text;
  else if (c.match == RefusalCase::End)
    EXPECT_TRUE(text.size() >= c.message.size() && text.ends_with(c.message)) << text;
  else
    EXPECT_EQ(text, c.message);
  // Every refusal comes before writers are stopped, so neither hook runs.
  EXPECT_TRUE(calls_.empty());
  EXPECT_EQ(ReadBytes(current_), currentBytes);
  EXPECT_EQ(ReadBytes(source_), sourceBytes);
  EXPECT_EQ(BackupNameIn(app_), "");
  EXPECT_FALSE(Exists(app_ + kImportStagingFile));
}

// Refusals that arise while reading or upgrading the chosen file share the import-failed prefix.
std::string Failed(const std::string& reason) {
  return kImportFailed + reason;
}

// An older file whose upgrade cannot run: a table stands where the upgrade
// makes the items view anew.
std::string Unupgradable(const std::string& old) {
  // This is the source database prepared in SetUp, so the file passes the earlier checks and only
  // its upgrade fails.
  Database db(old + kDatabaseFile);
  db.ExecuteScript("DROP VIEW clsnewstab; CREATE TABLE clsnewstab(cls TEXT)");
  return old + kDatabaseFile;
}

// Identity with the live database is judged by the file, not by how its path is written; a
// different letter case names a different, missing file.
const RefusalCase kRefusals[] = {
    {"TheLiveDatabase",
     [](ImportTest&, const std::string& app, const std::string&) { return app + "news.mdb"; },
     kImportSelfRefused},
    {"TheLiveDatabaseSpelledOtherwise",
     [](ImportTest&, const std::string& app, const std::string&) { return app + ".//news.mdb"; },
     kImportSelfRefused},
    {"TheLiveDatabaseThroughALink",
     [](ImportTest&, const std::string& app, const std::string& old) {
       // A symlink to the live database counts as the live database itself.
       fs::create_symlink(app + "news.mdb", old + "link.mdb");
       return old + "link.mdb";
     },
     kImportSelfRefused},
    {"OtherLetterCaseIsAnotherFile",
     [](ImportTest&, const std::string& app, const std::string&) { return app + "NEWS.MDB"; },
     "NEWS.MDB文件不存在!", RefusalCase::End},
    {"Missing", [](ImportTest&, const std::string&, const std::string& old) { return old + "gone.mdb"; },
     "gone.mdb文件不存在!", RefusalCase::End},
    {"NothingChosen", [](ImportTest&, const std::string&, const std::string&) { return std::string(); },
     kImportMissing},
    {"AFolder", [](ImportTest&, const std::string&, const std::string& old) { return old; },
     Failed("所选的是文件夹，不是数据库文件："), RefusalCase::Beginning},
    {"AnAccessFile",
     [](ImportTest&, const std::string&, const std::string& old) {
       // A file that starts with these header bytes gets its own message, apart from the generic
       // not-a-database one.
       WriteBytes(old + "jet.mdb", std::string("\0\1\0\0Standard Jet DB\0", 20) + std::string(4000, '\0'));
       return old + "jet.mdb";
     },
     Failed("所选文件是 Windows 版程序的 Access(Jet) 数据库"), RefusalCase::Beginning},
    {"EncryptedOrGarbage",
     [](ImportTest&, const std::string&, const std::string& old) {
       // The filler comes from a fixed formula, so the file is the same on every run.
       std::string bytes(8192, '\0');
       for (std::size_t i = 0; i < bytes.size(); ++i)
         bytes[i] = static_cast<char>((i * 7919u + 13u) % 251u);
       WriteBytes(old + "secret.mdb", bytes);
       return old + "secret.mdb";
     },
     Failed("所选文件不是本程序的数据库（不是 SQLite 数据库，或已加密）。")},
    {"Empty",
     [](ImportTest&, const std::string&, const std::string& old) {
       // A zero-length file is refused like garbage and is not taken as a new, empty database.
       WriteBytes(old + "empty.mdb", "");
       return old + "empty.mdb";
     },
     Failed("所选文件不是本程序的数据库（不是 SQLite 数据库，或已加密）。")},
    {"Truncated",
     [](ImportTest&, const std::string&, const std::string& old) {
       const std::string path = old + "cut.mdb";
       // With 400 items the file spans many pages, so damage in its middle hits stored data and
       // the integrity check reports it.
       MakeMarkedDatabase(path, kOldMark, true, 400);
       DamageMiddle(path, Damage::CutOff);
       return path;
     },
     Failed(kCheckFailedMessage), RefusalCase::Beginning},
    {"APageZeroed",
     [](ImportTest&, const std::string&, const std::string& old) {
       const std::string path = old + "zeroed.mdb";
       MakeMarkedDatabase(path, kOldMark, true, 400);
       DamageMiddle(path, Damage::ZeroedPage);
       return path;
     },
     Failed(kCheckFailedMessage), RefusalCase::Beginning},
    {"SomeoneElsesDatabase",
     [](ImportTest&, const std::string&, const std::string& old) {
       // CreateIfMissing because the file does not exist yet; it has newstab but lacks the other
       // tables, which the message lists in a fixed order.
       Database other(old + "other.db", Database::OpenMode::CreateIfMissing);
       other.ExecuteScript("CREATE TABLE newstab(id INTEGER); CREATE TABLE notes(text TEXT)");
       return old + "other.db";
     },
     Failed("所选数据库不是本程序的数据库，缺少数据表：keystrings,clstab,sysset,blogstab,weblink,stockview")},
    {"ANewerLayout",
     [](ImportTest&, const std::string&, const std::string& old) {
       Database db(old + "news.mdb");
       // A user_version above what this program knows is refused, and the message ends with that
       // number.
       db.ExecuteScript("PRAGMA user_version=2");
       return old + "news.mdb";
     },
     Failed("所选数据库来自更新版本的本程序，本版本不能引入它。数据格式：2")},
    {"AnUpgradeThatFails",
     [](ImportTest&, const std::string&, const std::string& old) { return Unupgradable(old); },
     Failed(kUpgradeFailedMessage), RefusalCase::Beginning},
};

// The parameterised cases are named after each RefusalCase's name field.
INSTANTIATE_TEST_SUITE_P(Refusals, ImportRefusalTest, ::testing::ValuesIn(kRefusals), test_support::CaseName);

} // namespace
} // namespace lanshan::store::testing

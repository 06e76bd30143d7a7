// The text index check and repair, and the upgrade giving back lost triggers.
#include "core/store/text_index_check.h"

#include "core/store/text_index.h"
#include "core/store/upgrade.h"
#include "damaged_database.h"
#include "store_test_support.h"
#include "support/cli_child.h"
#include "support/table_cases.h"

#include <functional>
#include <string>
#include <vector>

namespace lanshan::store::testing {
namespace {

using ::lanshan::testing::ShellQuote;

// Fixture: an upgraded database with 30 news and 30 subscription rows, kept open in db_ for the
// whole test.
class TextIndexCheckTest : public StoreTest {
protected:
  void SetUp() override {
    StoreTest::SetUp();
    db_ = Open();
    std::string error;
    ASSERT_TRUE(UpgradeDatabase(*db_, &error)) << error;
    // The rows are added after the upgrade, so they pass through the index triggers and start out
    // waiting, as the part-check test counts 30 pending.
    AddItems(0, 30);
  }

  // Adds rows from to to-1 in one transaction. A row is of the microblog kind when n % 3 is 0,
  // otherwise news; for 0..29 that makes 10 microblogs and 20 news. The title and bt hold the same
  // text.
  void AddItems(int from, int to) {
    Transaction transaction(*db_);
    for (int n = from; n < to; ++n) {
      db_->Execute("INSERT INTO newstab(keyword, title, bt, newstype) VALUES('k', ?, ?, ?)",
                   "条目编号" + std::to_string(n), "条目编号" + std::to_string(n), n % 3 ? "新闻" : "微博");
      db_->Execute("INSERT INTO blogstab(title, keyid) VALUES(?, 1)", "订阅编号" + std::to_string(n));
    }
    transaction.Commit();
  }

  // Counts rows matching word as one quoted phrase. The index name is spliced into the SQL, so
  // only the fixed index-name constants are passed.
  std::int64_t Found(const std::string& index, const std::string& word) {
    return db_->QueryInt("SELECT count(*) FROM " + index + " WHERE " + index + " MATCH ?",
                         "\"" + word + "\"");
  }

  // Index names in the order CheckTextIndexes reports them; tests compare this list whole.
  std::vector<std::string> FaultyIndexes() {
    std::vector<std::string> names;
    for (const TextIndexFault& fault : CheckTextIndexes(*db_))
      names.push_back(fault.index);
    return names;
  }

  std::int64_t Triggers() { return db_->QueryInt("SELECT count(*) FROM sqlite_master WHERE type='trigger'"); }

  std::unique_ptr<Database> db_;
};

// Five rows added after the flush wait in the pending list. The check must not treat them as
// faults and must change no row, as the DataDump before and after shows.
TEST_F(TextIndexCheckTest, AHealthyIndexWithWaitingRowsPassesAndStaysAsItWas) {
  FlushTextIndexes(*db_);
  AddItems(30, 35); // waiting, not a fault
  const std::string before = DataDump(*db_);
  EXPECT_TRUE(CheckTextIndexes(*db_).empty());
  EXPECT_EQ(DataDump(*db_), before);
  EXPECT_EQ(db_->QueryInt("SELECT count(*) FROM newstabftspending"), 5);
}

// One damage scenario: the SQL that breaks the index and the index names the check must then
// report.
struct IndexDamageCase {
  const char* name;
  std::string damage; // SQL run on an upgraded file with items in the index
  std::vector<std::string> faulty;
};

class TextIndexDamageTest : public TextIndexCheckTest,
                            public ::testing::WithParamInterface<IndexDamageCase> {};

// Each case damages a flushed index and then tries appends. The check must report exactly the
// listed indexes, and the repair must return one result per fault.
TEST_P(TextIndexDamageTest, IsFoundAndRebuilt) {
  FlushTextIndexes(*db_);
  db_->ExecuteScript(GetParam().damage);
  try {
    AddItems(30, 40);
  } catch (const DatabaseError&) {
    // A lost part of the index can stop appends: that is the damage.
  }
  EXPECT_EQ(FaultyIndexes(), GetParam().faulty);

  const auto done = RepairTextIndexes(*db_, CheckTextIndexes(*db_));
  EXPECT_EQ(done.size(), GetParam().faulty.size());
  EXPECT_TRUE(CheckTextIndexes(*db_).empty());
  // Appends, deletes and searches work again, every row found.
  AddItems(40, 45);
  db_->Execute("DELETE FROM newstab WHERE title='条目编号0'");
  db_->Execute("DELETE FROM blogstab WHERE title='订阅编号0'");
  FlushTextIndexes(*db_);
  // One row was deleted from each table, so matching the common title prefix must count exactly
  // the remaining rows. This shows the rebuilt index holds every live row and no deleted one.
  EXPECT_EQ(Found(kNewsTextIndex, "条目编"), db_->QueryInt("SELECT count(*) FROM newstab"));
  EXPECT_EQ(Found(kSubscriptionTextIndex, "订阅编"), db_->QueryInt("SELECT count(*) FROM blogstab"));
  EXPECT_TRUE(CheckTextIndexes(*db_).empty());
}

// Each case damages one index: a trigger, the pending list, data blocks, a shadow table, the
// config, or the whole table. "Healthy" runs an empty script and expects no fault and an empty
// repair.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextIndexDamageTest,
    ::testing::Values(
        IndexDamageCase{"Healthy", "", {}},
        IndexDamageCase{"LostTrigger", "DROP TRIGGER newstabfts_insert;", {kNewsTextIndex}},
        IndexDamageCase{"LostPendingList", "DROP TABLE blogstabftspending;", {kSubscriptionTextIndex}},
        IndexDamageCase{"CutBlocks",
                        "UPDATE newstabfts_data SET block=substr(block, 1, 5) WHERE id>10;",
                        {kNewsTextIndex}},
        IndexDamageCase{"EntriesGone", "DELETE FROM blogstabfts_data WHERE id>10;", {kSubscriptionTextIndex}},
        IndexDamageCase{"LostShadowTable", "DROP TABLE blogstabfts_idx;", {kSubscriptionTextIndex}},
        IndexDamageCase{"LostConfig", "DROP TABLE newstabfts_config;", {kNewsTextIndex}},
        IndexDamageCase{"LostIndex",
                        "DROP TRIGGER newstabfts_insert; DROP TRIGGER newstabfts_updated; "
                        "DROP TRIGGER newstabfts_delete; DROP TRIGGER newstabfts_update; "
                        "DROP TABLE newstabfts;",
                        {kNewsTextIndex}}),
    test_support::CaseName);

// CheckTextIndexParts finds a missing trigger, view or config without a flush, and the 30 rows
// stay waiting, so it takes nothing in. UpgradeDatabase after each case restores the parts, so the
// next case sees only its own damage.
TEST_F(TextIndexCheckTest, StartUpLooksAtThePartsOnly) {
  struct Case {
    const char* damage;
    std::vector<std::string> faulty;
  };
  for (const Case& c : {Case{"", {}}, Case{"DROP TRIGGER newstabfts_updated;", {kNewsTextIndex}},
                        Case{"DROP VIEW blogstabftstext;", {kSubscriptionTextIndex}},
                        Case{"DROP TABLE newstabfts_config;", {kNewsTextIndex}}}) {
    SCOPED_TRACE(c.damage);
    db_->ExecuteScript(c.damage);
    std::vector<std::string> names;
    for (const TextIndexFault& fault : CheckTextIndexParts(*db_))
      names.push_back(fault.index);
    EXPECT_EQ(names, c.faulty);
    // The waiting rows stay waiting.
    EXPECT_EQ(db_->QueryInt("SELECT count(*) FROM newstabftspending"), 30);
    std::string error;
    ASSERT_TRUE(UpgradeDatabase(*db_, &error)) << error;
  }
}

// Index triggers and count triggers are dropped, then rows change while they are missing. The
// upgrade must bring the trigger count back to its starting value and recompute the count tables
// to match the rows.
TEST_F(TextIndexCheckTest, UpgradeGivesBackLostTriggersAndRecounts) {
  const std::int64_t all = Triggers();
  db_->ExecuteScript("DROP TRIGGER newstabfts_insert; DROP TRIGGER blogstabfts_delete; "
                     "DROP TRIGGER newstabcount_insert; DROP TRIGGER blogstabcount_delete; "
                     "DROP TRIGGER newstabkindcount_update_new;");
  AddItems(30, 36);
  db_->Execute("DELETE FROM blogstab WHERE id<=2");
  std::string error;
  ASSERT_TRUE(UpgradeDatabase(*db_, &error)) << error;
  EXPECT_EQ(Triggers(), all);
  EXPECT_EQ(db_->QueryInt("SELECT nonweibo FROM newstabcount"),
            db_->QueryInt("SELECT count(*) FROM newstab WHERE newstype<>'微博'"));
  EXPECT_EQ(db_->QueryInt("SELECT sum(items) FROM blogstabcount"),
            db_->QueryInt("SELECT count(*) FROM blogstab"));
  EXPECT_EQ(db_->QueryInt("SELECT sum(items) FROM newstabkindcount"),
            db_->QueryInt("SELECT count(*) FROM newstab"));
  // From now on every append waits for the index again.
  const std::int64_t pending = db_->QueryInt("SELECT count(*) FROM newstabftspending");
  // The insert trigger is back, so one more news row raises the pending count by exactly one.
  AddItems(36, 37);
  EXPECT_EQ(db_->QueryInt("SELECT count(*) FROM newstabftspending"), pending + 1);
}

// ---- lanshan-cli check ----

class CheckCliTest : public TextIndexCheckTest {
protected:
  ::lanshan::testing::CliResult Check() {
    // Runs the command-line "check DIR" with the folder quoted for the shell.
    return ::lanshan::testing::RunCliCommand("check " + ShellQuote(dir_.path()), dir_.File(""));
  }
};

// A healthy flushed index gives the two pass lines and exit 0. Truncated blocks instead give the
// damage message and a rebuild line naming newstabfts, still with exit 0. After that all 30 rows
// are found and the next check passes.
TEST_F(CheckCliTest, RebuildsADamagedIndexAndSaysSo) {
  FlushTextIndexes(*db_);
  auto result = Check();
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.output, "数据库文件检查通过\n全文索引检查通过\n");

  db_->ExecuteScript("UPDATE newstabfts_data SET block=substr(block, 1, 5) WHERE id>10;");
  result = Check();
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_NE(result.output.find(kTextIndexDamagedMessage), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("已重建全文索引 newstabfts"), std::string::npos) << result.output;
  EXPECT_EQ(Found(kNewsTextIndex, "条目编"), 30);

  result = Check();
  EXPECT_EQ(result.output, "数据库文件检查通过\n全文索引检查通过\n");
}

TEST_F(CheckCliTest, ADamagedFileIsOnlyReported) {
  // The fixture's connection is closed before the file is refilled and damaged underneath it.
  db_.reset();
  FillWithItems(dbPath_);
  DamageMiddle(dbPath_, Damage::ZeroedPage);
  const std::string before = ReadBytes(dbPath_);
  const auto result = Check();
  // A zeroed page fails the file check: exit 1 and the failure message on the error stream. The
  // file's bytes stay unchanged, so check only reports and does not repair.
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.errors.find("数据库文件检查未通过"), std::string::npos) << result.errors;
  EXPECT_EQ(ReadBytes(dbPath_), before);
}

TEST_F(CheckCliTest, WrongArgumentsShowTheUsage) {
  // A missing folder argument, an extra argument and an unknown option each give exit 2 and the
  // usage line. A folder that does not exist is not a usage error and gives exit 1.
  for (const std::string& args :
       {std::string("check"), "check " + ShellQuote(dir_.path()) + " x", std::string("check --all")}) {
    const auto result = ::lanshan::testing::RunCliCommand(args, dir_.File(""));
    EXPECT_EQ(result.exitCode, 2) << args;
    EXPECT_NE(result.errors.find("usage: lanshan-cli check DIR"), std::string::npos) << args;
  }
  const auto result =
      ::lanshan::testing::RunCliCommand("check " + ShellQuote(dir_.File("none")), dir_.File(""));
  EXPECT_EQ(result.exitCode, 1);
}

} // namespace
} // namespace lanshan::store::testing

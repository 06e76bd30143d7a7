#include "core/maintenance/compact_if_due.h"
#include "core/maintenance/compaction_schedule.h"
#include "core/settings/ini_file.h"

#include "maintenance_test_support.h"
#include "store/damaged_database.h"
#include "support/table_cases.h"

#include <sqlite3.h>

#include <filesystem>
#include <vector>

namespace lanshan::maintenance::testing {
namespace {

namespace fs = std::filesystem;

const text::LocalDateTime kNow{2026, 12, 13, 9, 5, 3};

// Records what the wait window was asked to do.
class RecordingView : public CompactionView {
public:
  void Show() override { steps.push_back(-1); }
  void Position(int position) override {
    steps.push_back(position);
    if (onPosition) onPosition(position);
  }
  void Close() override { steps.push_back(-2); }

  std::vector<int> steps;
  std::function<void(int)> onPosition;
};

class CompactIfDueTest : public ::testing::Test {
protected:
  // About 8 MB with a third of its items deleted: over the size limit, and a
  // compaction has something to give back. Made once, copied for every test.
  static void SetUpTestSuite() {
    original_ = new TempDir;
    MakeNewsDatabase(original_->File("news.mdb"), 6000, 1200, 3);
    dump_ = new std::string(WholeDatabaseDump(original_->File("news.mdb")));
  }
  static void TearDownTestSuite() {
    delete original_;
    delete dump_;
  }

  void SetUp() override { fs::copy_file(original_->File("news.mdb"), Db()); }

  std::string Db() const { return dir_.File("news.mdb"); }
  std::string Ini() const { return dir_.File("news.ini"); }
  void SetLastCompaction(const std::string& day) const {
    ASSERT_TRUE(settings::WriteIniValue(Ini(), "sys", kCompactionDateKey, day));
  }
  std::string LastCompaction() const { return settings::ReadIniValue(Ini(), "sys", kCompactionDateKey); }

  // The file is as it was: same bytes, no compaction target left, no new day.
  void ExpectUntouched(const std::string& bytesBefore, const std::string& dayBefore) const {
    EXPECT_EQ(ReadBytes(Db()), bytesBefore);
    EXPECT_FALSE(Exists(dir_.File(kCompactedFile)));
    EXPECT_EQ(LastCompaction(), dayBefore);
  }

  static TempDir* original_;
  static std::string* dump_;
  TempDir dir_;
  RecordingView view_;
};

TempDir* CompactIfDueTest::original_ = nullptr;
std::string* CompactIfDueTest::dump_ = nullptr;

TEST_F(CompactIfDueTest, DueFileIsPackedKeepingEveryRowAndBackedUpFirst) {
  ASSERT_GE(fs::file_size(Db()), kCompactionMinBytes);
  SetLastCompaction("2026-12-08");
  // The room the deleted rows left in their pages is what packing gives
  // back, at least half of it (the text index keeps its deleted entries until
  // it merges them, so a share of the rows is not the same share of the file).
  const auto before = fs::file_size(Db());
  std::uintmax_t unused = 0;
  {
    store::Database db(Db());
    unused =
        static_cast<std::uintmax_t>(db.QueryInt("SELECT sum(unused) FROM dbstat") +
                                    db.QueryInt("PRAGMA freelist_count") * db.QueryInt("PRAGMA page_size"));
    ASSERT_GT(unused * 10, before);
  }

  const CompactionOutcome outcome = CompactIfDue(dir_.path(), kNow, view_);

  ASSERT_EQ(outcome.kind, CompactionOutcome::Kind::Compacted) << outcome.error;
  EXPECT_EQ(outcome.age, 5);
  EXPECT_LT(fs::file_size(Db()), before - unused / 2);
  EXPECT_EQ(outcome.bytesAfter, fs::file_size(Db()));
  EXPECT_EQ(WholeDatabaseDump(Db()), *dump_);
  EXPECT_TRUE(outcome.backedUp);
  EXPECT_EQ(WholeDatabaseDump(dir_.File("news.bak")), *dump_);
  EXPECT_EQ(LastCompaction(), "2026-12-13");
  EXPECT_EQ(ListDir(dir_.path()), (std::vector<std::string>{"news.bak", "news.ini", "news.mdb"}));
  // The program opens the result in its usual mode again.
  EXPECT_EQ(store::OpenNewsDatabase(dir_.path()).kind, store::OpenOutcome::Kind::Opened);
}

struct DueCase {
  const char* name;
  const char* lastCompaction; // nullptr: no news.ini at all
  bool compacted;
};

const DueCase kDueCases[] = {
    {"FourDaysOld", "2026-12-09", false},
    {"FiveDaysOld", "2026-12-08", true},
    {"NoIniFile", nullptr, true},
    {"GarbageDate", "soon", true},
    {"CompactedToday", "2026-12-13", false},
};

class CompactIfDueAgeTest : public CompactIfDueTest, public ::testing::WithParamInterface<DueCase> {};

TEST_P(CompactIfDueAgeTest, CompactsOnlyWhenOldEnough) {
  if (GetParam().lastCompaction) SetLastCompaction(GetParam().lastCompaction);
  const std::string bytes = ReadBytes(Db());
  const CompactionOutcome outcome = CompactIfDue(dir_.path(), kNow, view_);
  if (GetParam().compacted) {
    EXPECT_EQ(outcome.kind, CompactionOutcome::Kind::Compacted) << outcome.error;
    EXPECT_EQ(LastCompaction(), "2026-12-13");
  } else {
    EXPECT_EQ(outcome.kind, CompactionOutcome::Kind::NotDue);
    EXPECT_TRUE(view_.steps.empty());
    ExpectUntouched(bytes, GetParam().lastCompaction);
    EXPECT_FALSE(Exists(dir_.File("news.bak")));
  }
}

INSTANTIATE_TEST_SUITE_P(Ages, CompactIfDueAgeTest, ::testing::ValuesIn(kDueCases), test_support::CaseName);

TEST_F(CompactIfDueTest, SmallFileIsNeverCompactedUnlessForced) {
  fs::remove(Db());
  MakeNewsDatabase(Db(), 50, 100);
  SetLastCompaction("garbage");
  EXPECT_EQ(CompactIfDue(dir_.path(), kNow, view_).kind, CompactionOutcome::Kind::NotDue);
  EXPECT_EQ(CompactIfDue(dir_.path(), kNow, view_, true).kind, CompactionOutcome::Kind::Compacted);
}

TEST_F(CompactIfDueTest, MissingDatabaseIsLeftForTheStartToReport) {
  fs::remove(Db());
  const CompactionOutcome outcome = CompactIfDue(dir_.path(), kNow, view_, true);
  EXPECT_EQ(outcome.kind, CompactionOutcome::Kind::NotDue);
  EXPECT_FALSE(outcome.bytesBefore);
  EXPECT_TRUE(ListDir(dir_.path()).empty());
}

TEST_F(CompactIfDueTest, WaitWindowShowsTheStepsInOrderAndCloses) {
  ASSERT_EQ(CompactIfDue(dir_.path(), kNow, view_, true).kind, CompactionOutcome::Kind::Compacted);
  ASSERT_GE(view_.steps.size(), 8u);
  EXPECT_EQ(view_.steps.front(), -1);
  EXPECT_EQ(view_.steps.back(), -2);
  const std::vector<int> positions(view_.steps.begin() + 1, view_.steps.end() - 1);
  EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
  for (int expected : {10, 15, 20, 60, 80, 100})
    EXPECT_NE(std::find(positions.begin(), positions.end(), expected), positions.end()) << expected;
}

TEST_F(CompactIfDueTest, LeftoverTargetOfAnInterruptedRunIsRemovedFirst) {
  WriteBytes(dir_.File(kCompactedFile), "half a database from a run that was cut off");
  WriteBytes(dir_.File(std::string(kCompactedFile) + "-journal"), "stale");
  const CompactionOutcome outcome = CompactIfDue(dir_.path(), kNow, view_, true);
  ASSERT_EQ(outcome.kind, CompactionOutcome::Kind::Compacted) << outcome.error;
  EXPECT_EQ(WholeDatabaseDump(Db()), *dump_);
  EXPECT_EQ(ListDir(dir_.path()), (std::vector<std::string>{"news.bak", "news.ini", "news.mdb"}));
}

// A program killed while writing leaves committed rows in news.mdb-wal only.
TEST_F(CompactIfDueTest, RowsStillOnlyInTheLogAreKept) {
  TempDir crashed;
  {
    store::Database writer(Db());
    writer.ExecuteScript("PRAGMA wal_autocheckpoint=0");
    writer.Execute(
        "INSERT INTO newstab(keyword, title, dtime) VALUES('日志', '只在日志里', '2026-12-12 10:00:00')");
    // The files as a crash leaves them: copied while the writer still holds them.
    for (const char* name : {"news.mdb", "news.mdb-wal"})
      fs::copy_file(dir_.File(name), crashed.File(name));
  }
  ASSERT_GT(fs::file_size(crashed.File("news.mdb-wal")), 0u);
  const CompactionOutcome outcome = CompactIfDue(crashed.path(), kNow, view_, true);
  ASSERT_EQ(outcome.kind, CompactionOutcome::Kind::Compacted) << outcome.error;
  EXPECT_FALSE(Exists(crashed.File("news.mdb-wal")));
  store::Database db(crashed.File("news.mdb"));
  EXPECT_EQ(db.QueryText("SELECT title FROM newstab WHERE keyword='日志'"), "只在日志里");
}

// Another process of the program (a collector daemon) has the file open:
// replacing it under that connection would lose its writes.
TEST_F(CompactIfDueTest, FileInUseElsewhereIsLeftAlone) {
  SetLastCompaction("2026-01-01");
  store::Database other(Db());
  other.QueryInt("SELECT count(*) FROM newstab");
  const std::string bytes = ReadBytes(Db());
  const CompactionOutcome outcome = CompactIfDue(dir_.path(), kNow, view_);
  EXPECT_EQ(outcome.kind, CompactionOutcome::Kind::Failed);
  EXPECT_FALSE(outcome.error.empty());
  ExpectUntouched(bytes, "2026-01-01");
  other.Execute("INSERT INTO newstab(keyword) VALUES('still writable')");
}

TEST_F(CompactIfDueTest, NobodyElseReadsOrWritesWhileTheCopyIsMade) {
  std::vector<int> otherResults;
  view_.onPosition = [&](int position) {
    if (position != 20) return;
    sqlite3* other = nullptr;
    sqlite3_open_v2(Db().c_str(), &other, SQLITE_OPEN_READWRITE, nullptr);
    otherResults.push_back(
        sqlite3_exec(other, "INSERT INTO newstab(keyword) VALUES('lost?')", nullptr, nullptr, nullptr));
    sqlite3_close(other);
  };
  ASSERT_EQ(CompactIfDue(dir_.path(), kNow, view_, true).kind, CompactionOutcome::Kind::Compacted);
  ASSERT_EQ(otherResults.size(), 1u);
  EXPECT_EQ(otherResults[0] & 0xff, SQLITE_BUSY);
  EXPECT_EQ(WholeDatabaseDump(Db()), *dump_);
}

// A process that opened news.mdb just before the rename holds the replaced
// file: its writes must fail there, not vanish or reach the new file.
TEST_F(CompactIfDueTest, ConnectionOpenedBeforeTheRenameCannotWriteIntoTheReplacedFile) {
  sqlite3* late = nullptr;
  ASSERT_EQ(sqlite3_open_v2(Db().c_str(), &late, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  ASSERT_EQ(CompactIfDue(dir_.path(), kNow, view_, true).kind, CompactionOutcome::Kind::Compacted);
  const int rc = sqlite3_exec(late, "PRAGMA journal_mode=WAL; INSERT INTO newstab(keyword) VALUES('lost')",
                              nullptr, nullptr, nullptr);
  EXPECT_NE(rc, SQLITE_OK) << sqlite3_errmsg(late);
  sqlite3_close(late);
  EXPECT_FALSE(Exists(Db() + "-wal"));
  EXPECT_EQ(WholeDatabaseDump(Db()), *dump_);
}

TEST_F(CompactIfDueTest, DamagedFileIsNotPackedOverItsReadableRows) {
  store::testing::DamageMiddle(Db(), store::testing::Damage::ZeroedPage);
  SetLastCompaction("2026-01-01");
  const std::string bytes = ReadBytes(Db());
  const CompactionOutcome outcome = CompactIfDue(dir_.path(), kNow, view_);
  EXPECT_EQ(outcome.kind, CompactionOutcome::Kind::Failed);
  ExpectUntouched(bytes, "2026-01-01");
  EXPECT_FALSE(Exists(dir_.File("news.bak")));
}

TEST_F(CompactIfDueTest, LinkedDatabaseIsCompactedWhereItLies) {
  TempDir elsewhere;
  fs::rename(Db(), elsewhere.File("real.mdb"));
  fs::create_symlink(elsewhere.File("real.mdb"), Db());
  ASSERT_EQ(CompactIfDue(dir_.path(), kNow, view_, true).kind, CompactionOutcome::Kind::Compacted);
  EXPECT_TRUE(fs::is_symlink(Db()));
  EXPECT_EQ(WholeDatabaseDump(elsewhere.File("real.mdb")), *dump_);
  EXPECT_FALSE(Exists(elsewhere.File(kCompactedFile)));
}

// Writes stop at a file-size limit below the compacted size, as on a full disk.
TEST_F(CompactIfDueTest, FullDiskDuringTheCopyLeavesTheDatabaseAsItWas) {
  SetLastCompaction("2026-01-01");
  const ChildResult child = RunInChild({.fileSizeLimit = 1024 * 1024}, [&] {
    RecordingView quiet;
    const CompactionOutcome outcome = CompactIfDue(dir_.path(), kNow, quiet);
    return std::to_string(static_cast<int>(outcome.kind)) + " " + outcome.error;
  });
  if (child.skipped) GTEST_SKIP() << "no file-size limit here";
  EXPECT_EQ(child.report.substr(0, 1), std::to_string(static_cast<int>(CompactionOutcome::Kind::Failed)))
      << child.report;
  // Its header may name another journal mode now; every row is there.
  EXPECT_EQ(WholeDatabaseDump(Db()), *dump_);
  EXPECT_FALSE(Exists(dir_.File(kCompactedFile)));
  EXPECT_EQ(LastCompaction(), "2026-01-01");
}

TEST_F(CompactIfDueTest, ReadOnlyFolderFailsQuietlyAndChangesNothing) {
  SetLastCompaction("2026-01-01");
  // The file itself stays writable for the unprivileged user; only the folder is not.
  ASSERT_EQ(::chown(Db().c_str(), 65534, 65534), 0);
  ASSERT_EQ(::chmod(dir_.path().c_str(), 0555), 0);
  const std::string bytes = ReadBytes(Db());
  const ChildResult child = RunInChild({.unprivileged = true, .fileSizeLimit = std::nullopt}, [&] {
    if (::access(dir_.path().c_str(), W_OK) == 0) return std::string("writable");
    RecordingView quiet;
    return std::to_string(static_cast<int>(CompactIfDue(dir_.path(), kNow, quiet).kind));
  });
  ::chmod(dir_.path().c_str(), 0700);
  if (child.skipped || child.report == "writable") GTEST_SKIP() << "cannot make a folder read-only here";
  EXPECT_EQ(child.report, std::to_string(static_cast<int>(CompactionOutcome::Kind::Failed)));
  ExpectUntouched(bytes, "2026-01-01");
}

} // namespace
} // namespace lanshan::maintenance::testing

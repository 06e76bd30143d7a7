/*
 * Tests the startup path of the program folder: OpenNewsDatabase opens and upgrades an existing
 * file, or reports Missing, OpenFailed or UpgradeFailed with a null db; RestoreBackup and
 * BackupExists put the backup in place of a damaged file; StartupBackup copies the live database
 * to the backup name. Each fixture works in its own TempDir, so folder listings hold only what the
 * test and the code under test made. Failure paths are checked twice: the file's bytes must match
 * what was there before, and the listing must show no new file beside it.
 */
#include "core/store/startup_database.h"
#include "core/store/upgrade.h"

#include "store_test_support.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace lanshan::store::testing {
namespace {

using Kind = OpenOutcome::Kind;

// Bytes that no database reader accepts: a line of text padded with 3000 'x' characters. The same
// value serves as a damaged main file and as a stale backup.
const std::string kGarbage = std::string("this is no database, just text\n") + std::string(3000, 'x');

class OpenNewsDatabaseTest : public ::testing::Test {
protected:
  TempDir dir_;
  // Set after dir_ because members are initialized in declaration order, so the folder already
  // exists when its file path is built. The file itself is made only by the tests that need it.
  std::string dbPath_ = dir_.File(kDatabaseFile);
};

TEST_F(OpenNewsDatabaseTest, MissingFileIsReportedAndNeverCreated) {
  // OpenNewsDatabase takes the folder, not the file. The empty listing afterwards shows that a
  // missing file is reported without being created.
  const auto outcome = OpenNewsDatabase(dir_.path());
  EXPECT_EQ(outcome.kind, Kind::Missing);
  EXPECT_EQ(outcome.db, nullptr);
  EXPECT_TRUE(ListDir(dir_.path()).empty());
}

TEST_F(OpenNewsDatabaseTest, DeliveredFileOpensUpgraded) {
  CreateDeliveredDatabase(dbPath_);
  const auto outcome = OpenNewsDatabase(dir_.path());
  ASSERT_EQ(outcome.kind, Kind::Opened) << outcome.error;
  ASSERT_NE(outcome.db, nullptr);
  // The view and the bt column only appear through the upgrade, so they show that an Opened
  // outcome has been upgraded too.
  EXPECT_TRUE(outcome.db->HasTableOrView("vworder"));
  EXPECT_TRUE(outcome.db->HasColumn("newstab", "bt"));
}

TEST_F(OpenNewsDatabaseTest, FileThatIsNoDatabaseFailsToOpenAndStaysAsItWas) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Three unreadable inputs: text, a file of zero bytes, and 8192 bytes of 0xff. Each must give
  // OpenFailed with "not a database" in the error.
  const Case cases[] = {{"text", kGarbage}, {"empty", ""}, {"binary", std::string(8192, '\xff')}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The same path is rewritten each round, so every case starts from its own bytes alone.
    WriteBytes(dbPath_, c.bytes);
    const auto outcome = OpenNewsDatabase(dir_.path());
    EXPECT_EQ(outcome.kind, Kind::OpenFailed);
    EXPECT_EQ(outcome.db, nullptr);
    EXPECT_NE(outcome.error.find("not a database"), std::string::npos) << outcome.error;
    // Equal bytes and a one-file listing show the failed open neither rewrote the file nor left a
    // log or index file beside it.
    EXPECT_EQ(ReadBytes(dbPath_), c.bytes);
    EXPECT_EQ(ListDir(dir_.path()), std::vector<std::string>{kDatabaseFile});
  }
}

TEST_F(OpenNewsDatabaseTest, MissingBaseTableFailsTheUpgrade) {
  CreateDeliveredDatabase(dbPath_);
  // The temporary Database closes at the end of this statement, before the open under test. The
  // file still opens, but the upgrade needs sysset, so the outcome is UpgradeFailed and the error
  // names the table.
  Database(dbPath_).ExecuteScript("DROP TABLE sysset");
  const auto outcome = OpenNewsDatabase(dir_.path());
  EXPECT_EQ(outcome.kind, Kind::UpgradeFailed);
  EXPECT_EQ(outcome.db, nullptr);
  EXPECT_NE(outcome.error.find("sysset"), std::string::npos) << outcome.error;
}

// Permission bits do not stop root, so as root the open runs in a child that
// has dropped to the unprivileged "nobody" (uid 65534) first.
TEST_F(OpenNewsDatabaseTest, ReadOnlyFileFailsToOpenAndStaysAsItWas) {
  CreateDeliveredDatabase(dbPath_);
  const std::string before = ReadBytes(dbPath_);
  // A 0444 file rejects writes, and the 0755 folder stays readable by any user, including the
  // dropped-down child.
  ASSERT_EQ(::chmod(dbPath_.c_str(), 0444), 0);
  ASSERT_EQ(::chmod(dir_.path().c_str(), 0755), 0);

  // Starts at Opened so that a path that never sets it fails the final check instead of passing by
  // default.
  Kind kind = Kind::Opened;
  std::string error;
  if (::geteuid() != 0) {
    auto outcome = OpenNewsDatabase(dir_.path());
    kind = outcome.kind;
    error = outcome.error;
  } else {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // Every exit in the child goes through _exit, so the forked copies of the fixture's TempDir
    // and of the test framework never run their teardown, which would delete the folder.
    if (child == 0) {
      ::close(pipeFds[0]);
      // Supplementary groups go first, then the gid, then the uid, because once the uid is dropped
      // the process may no longer change its groups. Exit 77 becomes a skip in the parent.
      if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(77);
      if (::access(dbPath_.c_str(), R_OK) != 0) ::_exit(78); // a parent folder shuts "nobody" out
      const auto outcome = OpenNewsDatabase(dir_.path());
      // Report format: the kind as an integer, a newline, then the error text. The parent splits
      // at the first newline, so the error itself may contain newlines.
      const std::string report = std::to_string(static_cast<int>(outcome.kind)) + "\n" + outcome.error;
      const auto written = ::write(pipeFds[1], report.data(), report.size());
      ::_exit(written == static_cast<ssize_t>(report.size()) ? 0 : 1);
    }
    ::close(pipeFds[1]);
    std::string report;
    char buffer[256];
    // The parent closed its write end above, so read returns 0 once the child has exited and its
    // end is closed, and the loop ends.
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
      report.append(buffer, n);
    ::close(pipeFds[0]);
    int status = 0;
    // waitpid reaps the child; anything other than a normal exit fails here before the exit code
    // is read.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot drop root privileges here";
    if (WEXITSTATUS(status) == 78) GTEST_SKIP() << "the temp folder is not readable without root";
    ASSERT_EQ(WEXITSTATUS(status), 0);
    const auto newline = report.find('\n');
    ASSERT_NE(newline, std::string::npos);
    // The integer written by the child is turned back into the enum value it came from.
    kind = static_cast<Kind>(std::stoi(report.substr(0, newline)));
    error = report.substr(newline + 1);
  }
  EXPECT_EQ(kind, Kind::OpenFailed);
  // Opening a file that cannot be written counts as an open failure, with "readonly" in the error,
  // not as an upgrade failure.
  EXPECT_NE(error.find("readonly"), std::string::npos) << error;
  EXPECT_EQ(ReadBytes(dbPath_), before);
  EXPECT_EQ(ListDir(dir_.path()), std::vector<std::string>{kDatabaseFile});
}

// SetUp leaves a valid delivered database under the backup name and garbage under the main name.
// backup_ keeps the backup's bytes for comparison after the swap.
class RestoreBackupTest : public ::testing::Test {
protected:
  void SetUp() override {
    CreateDeliveredDatabase(dir_.File(kBackupFile));
    backup_ = ReadBytes(dir_.File(kBackupFile));
    WriteBytes(dir_.File(kDatabaseFile), kGarbage);
  }

  TempDir dir_;
  std::string backup_;
};

// A folder under the backup name does not count; only a file does.
TEST_F(RestoreBackupTest, BackupExistsOnlyForAFile) {
  EXPECT_TRUE(BackupExists(dir_.path()));
  TempDir empty;
  EXPECT_FALSE(BackupExists(empty.path()));
  std::filesystem::create_directory(empty.File(kBackupFile));
  EXPECT_FALSE(BackupExists(empty.path()));
}

// The damaged file and its -wal and -shm files take the .old names. The backup is copied rather
// than moved, since both news.mdb and news.bak end up holding its bytes.
TEST_F(RestoreBackupTest, DamagedFileAndItsLogMoveAsideAndTheBackupTakesItsPlace) {
  WriteBytes(dir_.File("news.mdb-wal"), "stale log");
  WriteBytes(dir_.File("news.mdb-shm"), "stale index");

  const auto outcome = RestoreBackup(dir_.path());
  ASSERT_TRUE(outcome.restored) << outcome.error;
  EXPECT_TRUE(outcome.error.empty());

  EXPECT_EQ(ReadBytes(dir_.File(kDamagedFile)), kGarbage);
  EXPECT_EQ(ReadBytes(dir_.File("news.old-wal")), "stale log");
  EXPECT_EQ(ReadBytes(dir_.File("news.old-shm")), "stale index");
  EXPECT_EQ(ReadBytes(dir_.File(kDatabaseFile)), backup_);
  EXPECT_EQ(ReadBytes(dir_.File(kBackupFile)), backup_);
  EXPECT_EQ(ListDir(dir_.path()),
            (std::vector<std::string>{"news.bak", "news.mdb", "news.old", "news.old-shm", "news.old-wal"}));

  // The restored file must also pass the full open and upgrade.
  const auto opened = OpenNewsDatabase(dir_.path());
  EXPECT_EQ(opened.kind, Kind::Opened) << opened.error;
}

// A news.old-wal with no news.old belongs to no file. It is deleted, so it cannot be taken for the
// log of the file moved to news.old.
TEST_F(RestoreBackupTest, OrphanLogOfAnEarlierDamagedFileIsDropped) {
  WriteBytes(dir_.File("news.old-wal"), "log of nothing");
  const auto outcome = RestoreBackup(dir_.path());
  ASSERT_TRUE(outcome.restored) << outcome.error;
  EXPECT_FALSE(Exists(dir_.File("news.old-wal")));
  EXPECT_EQ(ReadBytes(dir_.File(kDatabaseFile)), backup_);
}

// With news.old already present, the restore refuses: it reports an error, moves nothing, and all
// four files keep their bytes.
TEST_F(RestoreBackupTest, ExistingOldFileIsNeverReplaced) {
  WriteBytes(dir_.File(kDamagedFile), "the older damaged file");
  WriteBytes(dir_.File("news.mdb-wal"), "log");

  const auto outcome = RestoreBackup(dir_.path());
  EXPECT_FALSE(outcome.restored);
  EXPECT_FALSE(outcome.error.empty());

  EXPECT_EQ(ReadBytes(dir_.File(kDamagedFile)), "the older damaged file");
  EXPECT_EQ(ReadBytes(dir_.File(kDatabaseFile)), kGarbage);
  EXPECT_EQ(ReadBytes(dir_.File("news.mdb-wal")), "log");
  EXPECT_EQ(ReadBytes(dir_.File(kBackupFile)), backup_);
}

// Without a backup, the restore fails before anything moves, so no news.old appears.
TEST_F(RestoreBackupTest, MissingBackupLeavesTheDatabaseAlone) {
  std::filesystem::remove(dir_.File(kBackupFile));
  const auto outcome = RestoreBackup(dir_.path());
  EXPECT_FALSE(outcome.restored);
  EXPECT_FALSE(outcome.error.empty());
  EXPECT_EQ(ReadBytes(dir_.File(kDatabaseFile)), kGarbage);
  EXPECT_FALSE(Exists(dir_.File(kDamagedFile)));
}

// SetUp upgrades the delivered file once; the Database from Open closes at the end of SetUp,
// leaving the tests an upgraded file with no open connection.
class StartupBackupTest : public StoreTest {
protected:
  void SetUp() override {
    StoreTest::SetUp();
    auto db = Open();
    std::string error;
    ASSERT_TRUE(UpgradeDatabase(*db, &error)) << error;
  }
};

TEST_F(StartupBackupTest, CopyHoldsCommittedRowsStillOnlyInTheLog) {
  Database writer(dbPath_);
  // With automatic checkpoints off, the committed pages stay in the -wal file, so a copy of the
  // main file's bytes alone would miss the 200 rows.
  writer.ExecuteScript("PRAGMA wal_autocheckpoint=0");
  {
    Transaction transaction(writer);
    for (int i = 0; i < 200; ++i)
      writer.Execute("INSERT INTO newstab(keyword, title, url) VALUES(?, ?, ?)", "k",
                     "title " + std::to_string(i), "http://x/" + std::to_string(i));
    transaction.Commit();
  }
  // A non-empty log shows the rows really are outside the main file at the time of the copy.
  ASSERT_GT(std::filesystem::file_size(dir_.File("news.mdb-wal")), 0u);

  // A second writer in the middle of its own transaction: not part of the copy.
  Database other(dbPath_);
  Transaction pending(other);
  other.Execute("INSERT INTO newstab(keyword, title) VALUES('k', 'uncommitted')");

  StartupBackup(dir_.path());

  ASSERT_TRUE(Exists(dir_.File(kBackupFile)));
  Database copy(dir_.File(kBackupFile));
  // All 200 committed rows are in the copy and the other connection's open insert is not, so the
  // copy reads a committed snapshot.
  EXPECT_EQ(copy.QueryInt("SELECT count(*) FROM newstab"), 200);
  EXPECT_EQ(copy.QueryInt("SELECT count(*) FROM newstab WHERE title='uncommitted'"), 0);
  EXPECT_TRUE(copy.HasTableOrView("clsnewstab"));
  EXPECT_EQ(copy.QueryText("PRAGMA integrity_check"), "ok");
}

TEST_F(StartupBackupTest, ReplacesAnOlderBackupAndLeavesNoPartialFile) {
  // A garbage backup must be replaced by a readable copy holding the single sysset row.
  WriteBytes(dir_.File(kBackupFile), kGarbage);
  StartupBackup(dir_.path());
  Database copy(dir_.File(kBackupFile));
  EXPECT_EQ(copy.QueryInt("SELECT count(*) FROM sysset"), 1);
  // No name containing "partial" may remain, so any in-progress copy is gone once StartupBackup
  // returns.
  for (const auto& name : ListDir(dir_.path()))
    EXPECT_EQ(name.find("partial"), std::string::npos) << name;
}

// With no database, and then with an unreadable one, StartupBackup creates no backup and throws
// nothing; a throw would fail the test.
TEST(StartupBackupWithoutDatabaseTest, MakesNothingAndThrowsNothing) {
  TempDir dir;
  StartupBackup(dir.path());
  EXPECT_TRUE(ListDir(dir.path()).empty());

  WriteBytes(dir.File(kDatabaseFile), kGarbage);
  StartupBackup(dir.path());
  EXPECT_EQ(ListDir(dir.path()), std::vector<std::string>{kDatabaseFile});
  EXPECT_EQ(ReadBytes(dir.File(kDatabaseFile)), kGarbage);
}

} // namespace
} // namespace lanshan::store::testing

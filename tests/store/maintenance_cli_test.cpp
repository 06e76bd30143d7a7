// `lanshan-cli clear` and `lanshan-cli import-old`, run as users and scripts run them.
#include "core/store/clear_data.h"
#include "core/store/old_database_import.h"
#include "core/store/startup_database.h"

#include "import_fixture.h"
#include "store_test_support.h"
#include "support/cli_child.h"
#include "support/table_cases.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace lanshan::store::testing {
namespace {

namespace fs = std::filesystem;

using ::lanshan::testing::ShellQuote;

// Tests run the command line as a child process; RunIn, out_ and err_ come from the CliOutput
// base, and each call leaves the child's standard output and error in out_ and err_.
class MaintenanceCliTest : public ::testing::Test, protected ::lanshan::testing::CliOutput {
protected:
  void SetUp() override {
    fs::create_directories(app_);
    // The database starts upgraded with no news items, so newstab holds only the three rows added
    // below.
    MakeMarkedDatabase(app_ + kDatabaseFile, kCurrentMark, true, 0);
    Database db(app_ + kDatabaseFile);
    // Two rows of one kind and one of the other let the clear output show per-statement counts of
    // 2 and 1 rather than only 1s.
    for (const char* kind : {"新闻", "新闻", "论坛"})
      db.Execute("insert into newstab(keyword, title, url, dtime, newstype, userdefine) "
                 "values('k', 't', 'u', '2026-12-01 10:00:00', ?, 0)",
                 kind);
    // A single weblink row, for the catalogue choice to remove.
    db.Execute("insert into weblink(webname, website) values('站', 'http://w/')");
  }

  // The command runs with the temporary folder's root, not app_, as its working place, so the
  // database has to be found through the DIR argument.
  int Run(const std::string& args) { return RunIn(dir_.File(""), args); }

  // Each count opens its own connection, so it sees what the child process wrote.
  std::int64_t Count(const std::string& sql) {
    Database db(app_ + kDatabaseFile);
    return db.QueryInt(sql);
  }

  TempDir dir_;
  std::string app_ = dir_.File("app/");
};

TEST_F(MaintenanceCliTest, ClearPrintsWhatEachStatementRemoved) {
  ASSERT_EQ(Run("clear " + ShellQuote(app_) +
                " --before 2026-12-02 --kinds 论坛,新闻 --origin 非自定义信息来源网站 "
                "--catalogue 常用网站"),
            0)
      << err_;
  // The lines come in a fixed order, news before forum, even though --kinds named them the other
  // way round, so the output order does not follow the argument order.
  EXPECT_EQ(out_, "新闻\t2\n论坛\t1\n常用网站\t1\n" + std::string(kClearDone) + "\n");
  EXPECT_EQ(Count("select count(*) from newstab"), 0);
  EXPECT_EQ(Count("select count(*) from weblink"), 0);
  // clstab keeps its one row because categories were not among the chosen catalogue items.
  EXPECT_EQ(Count("select count(*) from clstab"), 1);
}

// In the table below, status 2 goes with malformed arguments and status 1 with well-formed
// requests that are refused.
struct ClearArgsCase {
  const char* name;
  const char* args; // after DIR
  int status;
  const char* error; // standard error begins so
};

class ClearArgsTest : public MaintenanceCliTest, public ::testing::WithParamInterface<ClearArgsCase> {};

TEST_P(ClearArgsTest, RefusesWithoutTouchingTheDatabase) {
  const ClearArgsCase& c = GetParam();
  EXPECT_EQ(Run("clear " + ShellQuote(app_) + " " + c.args), c.status);
  // rfind with position 0 returns 0 only when err_ begins with the expected text.
  EXPECT_EQ(err_.rfind(c.error, 0), 0u) << err_;
  // These are the counts SetUp created, so any deletion made before the refusal shows up here.
  EXPECT_EQ(Count("select count(*) from newstab"), 3);
  EXPECT_EQ(Count("select count(*) from weblink"), 1);
}

// QuotedDay puts SQL text inside the day and must be rejected as a malformed day, like NotADay.
const ClearArgsCase kClearArgs[] = {
    {"NoDay", "--kinds 新闻", 2, "usage:"},
    {"NotADay", "--before 2026-12-32 --kinds 新闻", 2, "发布时间必须是"},
    {"QuotedDay", "--before \"2026-12-02' or 1=1 --\" --kinds 新闻", 2, "发布时间必须是"},
    {"UnknownKind", "--before 2026-12-02 --kinds 新闻,视频", 2, "不能清除的对像：视频"},
    {"CatalogueAmongKinds", "--before 2026-12-02 --kinds 常用网站", 2, "不能清除的对像：常用网站"},
    {"UnknownOrigin", "--before 2026-12-02 --kinds 新闻 --origin 其他", 2, "采集来源网站只能是"},
    {"OptionWithoutValue", "--before 2026-12-02 --kinds", 2, "usage:"},
    {"NothingChosen", "--before 2026-12-02", 1, kClearNothingChosen},
    {"CategoriesWithoutKeywords", "--before 2026-12-02 --catalogue 关键词分类和栏目,常用网站", 1,
     kClearCategoriesNeedKeywords},
};

INSTANTIATE_TEST_SUITE_P(Arguments, ClearArgsTest, ::testing::ValuesIn(kClearArgs), test_support::CaseName);

TEST_F(MaintenanceCliTest, ImportOldReplacesTheDatabaseAndNamesTheBackup) {
  const std::string source = dir_.File("old.mdb");
  MakeMarkedDatabase(source, kOldMark, false, 5);

  ASSERT_EQ(Run("import-old " + ShellQuote(app_) + " " + ShellQuote(source)), 0) << err_;

  // BackupNameIn finds the backup by its name pattern, since the name is not known in advance.
  const std::string backup = BackupNameIn(app_);
  ASSERT_FALSE(backup.empty());
  // The done message is followed by the backup's full path, made of the folder given on the
  // command line and the backup name.
  EXPECT_EQ(out_, std::string(kImportDone) + "\n原数据库已保存为 " + app_ + backup + "\n");
  EXPECT_EQ(MarkOf(app_ + kDatabaseFile), kOldMark);
  EXPECT_EQ(MarkOf(app_ + backup), kCurrentMark);
}

TEST_F(MaintenanceCliTest, ImportOldRefusesWithTheDialogsTexts) {
  // Choosing the live database itself is refused with status 1.
  EXPECT_EQ(Run("import-old " + ShellQuote(app_) + " " + ShellQuote(app_ + "news.mdb")), 1);
  EXPECT_EQ(err_, std::string(kImportSelfRefused) + "\n");
  EXPECT_EQ(Run("import-old " + ShellQuote(app_) + " " + ShellQuote(app_ + "none.mdb")), 1);
  // For a missing file, the message is the chosen path followed by the missing-file text.
  EXPECT_EQ(err_, app_ + "none.mdb" + kImportMissing + "\n");
  // A missing source argument is a usage error, status 2.
  EXPECT_EQ(Run("import-old " + ShellQuote(app_)), 2);
  EXPECT_EQ(MarkOf(app_ + kDatabaseFile), kCurrentMark);
  // None of the three refused runs left a backup behind.
  EXPECT_EQ(BackupNameIn(app_), "");
}

} // namespace
} // namespace lanshan::store::testing

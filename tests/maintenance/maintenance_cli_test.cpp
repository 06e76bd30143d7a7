// lanshan-cli purge and compact, run as users and scripts run them.
#include "maintenance_test_support.h"

#include "core/settings/ini_file.h"
#include "core/text/date_time.h"
#include "support/cli_child.h"
#include "support/table_cases.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace lanshan::maintenance::testing {
namespace {

namespace fs = std::filesystem;

using ::lanshan::testing::ShellQuote;

// Runs the command line with work_ as its working folder and dir_ as the program folder. Keeping
// them apart lets the usage tests prove that a failed run wrote nothing into the program folder.
// The CliOutput base supplies RunIn and the captured out_ and err_.
class MaintenanceCliTest : public ::testing::Test, protected ::lanshan::testing::CliOutput {
protected:
  int Run(const std::string& args) { return RunIn(work_.File(""), args); }
  std::string Dir() const { return dir_.path(); }

  TempDir work_;
  TempDir dir_;
};

TEST_F(MaintenanceCliTest, PurgePrintsWhatEachStepRemoved) {
  MakeNewsDatabase(dir_.File("news.mdb"), 3, 10);
  {
    store::Database db(dir_.File("news.mdb"));
    // Two of the three rows become far older than the 15-day window and are counted in the first
    // line. The keyword below points at a category id that has no row, so it is counted as the one
    // orphan.
    db.Execute("UPDATE newstab SET dtime='2020-01-01 00:00:00' WHERE id<3");
    db.Execute("INSERT INTO keystrings(keyword, clsid, isvalid) VALUES('孤儿', 999, 1)");
  }
  ASSERT_EQ(Run("purge " + ShellQuote(Dir())), 0) << err_;
  // The six lines come in the order the purge steps run, each followed by the number of rows that
  // step touched.
  EXPECT_EQ(out_, "删除 15 天前的新闻: 2\n"
                  "删除 15 天前的订阅新闻: 0\n"
                  "删除分类已不存在的关键词: 1\n"
                  "删除已停用关键词的新闻: 0\n"
                  "补齐分类排序号: 0\n"
                  "删除久未使用的网页验证信息: 0\n");
  store::Database db(dir_.File("news.mdb"));
  EXPECT_EQ(db.QueryInt("SELECT count(*) FROM newstab"), 1);
}

// A retention outside the dialog's 1 to 365 days, from an edited or imported
// file, is read as the nearer end: the purge keeps the last hours' items and
// the keyword chart draws at most a year of days.
TEST_F(MaintenanceCliTest, OutOfRangeRetentionKeepsFreshItemsAndBoundsTheStatistics) {
  // Each stored value is paired with the day count it is read as: 0 and negatives become 1, and
  // anything above 365 becomes 365.
  const struct {
    const char* stored;
    long days;
  } cases[] = {{"-5", 1}, {"0", 1}, {"366", 365}, {"1000000000", 365}, {"2147483647", 365}};
  MakeNewsDatabase(dir_.File("news.mdb"), 3, 10);
  {
    store::Database db(dir_.File("news.mdb"));
    // Every row is dated an hour ago, so even the one-day window must delete none of them.
    const std::string fresh = text::FormatDateTime(std::chrono::system_clock::now() - std::chrono::hours(1));
    db.Execute("UPDATE newstab SET dtime=?", fresh);
    db.Execute("INSERT INTO blogstab(title, url, dtime, keyid, zt) VALUES('订阅', 'http://a/1', ?, 1, 0)",
               fresh);
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // The value is pasted into the SQL text rather than bound, so it is stored exactly as written,
    // including the minus sign.
    store::Database(dir_.File("news.mdb")).ExecuteScript(std::string("UPDATE sysset SET days=") + c.stored);
    ASSERT_EQ(Run("purge " + ShellQuote(Dir())), 0) << err_;
    EXPECT_NE(out_.find("删除 " + std::to_string(c.days) + " 天前的新闻: 0\n"), std::string::npos) << out_;
    EXPECT_NE(out_.find("天前的订阅新闻: 0\n"), std::string::npos) << out_;
    {
      store::Database db(dir_.File("news.mdb"));
      EXPECT_EQ(db.QueryInt("SELECT count(*) FROM newstab"), 3);
      EXPECT_EQ(db.QueryInt("SELECT count(*) FROM blogstab"), 1);
    }
    ASSERT_EQ(Run("stats " + ShellQuote(Dir()) + " --keyword 股票"), 0) << err_;
    // Keyword statistics print one line per day of the clamped window: 1 line for "-5" and "0",
    // and 365 for the large values.
    EXPECT_EQ(std::count(out_.begin(), out_.end(), '\n'), c.days);
    // The statistics without a keyword only have to succeed under the same out-of-range setting.
    ASSERT_EQ(Run("stats " + ShellQuote(Dir())), 0) << err_;
  }
}

TEST_F(MaintenanceCliTest, CompactSaysWhyNotAndForceCompacts) {
  // 200 items of 1000 bytes with every second one deleted stay far below the 5 MiB threshold. So
  // without --force the command only explains itself and writes no backup.
  MakeNewsDatabase(dir_.File("news.mdb"), 200, 1000, 2);
  ASSERT_EQ(Run("compact " + ShellQuote(Dir())), 0) << err_;
  EXPECT_NE(out_.find("不需压缩"), std::string::npos) << out_;
  EXPECT_FALSE(Exists(dir_.File("news.bak")));

  ASSERT_EQ(Run("compact " + ShellQuote(Dir()) + " --force"), 0) << err_;
  EXPECT_NE(out_.find("已压缩"), std::string::npos) << out_;
  EXPECT_NE(out_.find("news.bak"), std::string::npos) << out_;
  EXPECT_TRUE(Exists(dir_.File("news.bak")));
  // After a forced compaction, dbcomp in news.ini holds a 10-character value, the length of the
  // YYYY-MM-DD dates that DaysSinceCompaction reads.
  EXPECT_EQ(settings::ReadIniValue(dir_.File("news.ini"), "sys", "dbcomp").size(), 10u);
}

struct UsageCase {
  const char* name;
  const char* args;
  int status;
};

// Status 2 means the arguments were used wrongly; status 1 means the folder holds no news.mdb.
const UsageCase kUsageCases[] = {
    {"PurgeWithoutFolder", "purge", 2},
    {"PurgeTwoFolders", "purge a b", 2},
    {"CompactUnknownOption", "compact DIR --now", 2},
    {"CompactWithoutFolder", "compact", 2},
    {"PurgeMissingDatabase", "purge DIR", 1},
    {"CompactMissingDatabase", "compact DIR --force", 1},
};

class MaintenanceCliUsageTest : public MaintenanceCliTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(MaintenanceCliUsageTest, ExitStatus) {
  std::string args = GetParam().args;
  // Only the first DIR is replaced, with the empty program folder quoted for the shell.
  if (const auto at = args.find("DIR"); at != std::string::npos) args.replace(at, 3, ShellQuote(Dir()));
  EXPECT_EQ(Run(args), GetParam().status) << out_ << err_;
  // Each failing case must explain itself on stderr and must leave the program folder empty, so
  // that no database, backup or settings file is created.
  EXPECT_FALSE(err_.empty());
  EXPECT_TRUE(ListDir(Dir()).empty());
}

INSTANTIATE_TEST_SUITE_P(Args, MaintenanceCliUsageTest, ::testing::ValuesIn(kUsageCases),
                         test_support::CaseName);

} // namespace
} // namespace lanshan::maintenance::testing

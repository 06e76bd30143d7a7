// Runs the real lanshan-cli binary, as users and scripts do.
#include "core/store/database_check.h"
#include "core/store/startup_database.h"
#include "core/store/upgrade.h"

#include "damaged_database.h"
#include "store_test_support.h"
#include "support/cli_child.h"

#include <sys/wait.h>

#include <cstdlib>
#include <string>

namespace lanshan::store::testing {
namespace {

using ::lanshan::testing::ShellQuote;

// Each test runs the binary against its own temporary folder; CliOutput keeps the last run's
// output in out_ and err_.
class CliTest : public ::testing::Test, protected ::lanshan::testing::CliOutput {
protected:
  // Exit status of `lanshan-cli args...`; its output lands in out_ and err_.
  int Run(const std::string& args, const std::string& environment = "") {
    // File("") gives the temporary folder's own path.
    return RunIn(work_.File(""), args, environment);
  }

  TempDir work_;
};

TEST_F(CliTest, InitMakesTheProgramFolder) {
  const std::string assets = work_.File("assets");
  std::filesystem::create_directories(assets + "/sub");
  WriteBytes(assets + "/news.css", "new css");
  WriteBytes(assets + "/sub/page.js", "js");
  const std::string dir = work_.File("app");
  std::filesystem::create_directories(dir + "/image");
  // The app folder already holds an outdated asset and a file of the user's own; init must
  // overwrite the first and keep the second.
  WriteBytes(dir + "/image/news.css", "old css");
  WriteBytes(dir + "/image/mine.txt", "user file");

  // LANSHAN_ASSETS points init at this test's assets rather than the share/ folder beside the
  // build.
  ASSERT_EQ(Run("init " + ShellQuote(dir), "LANSHAN_ASSETS=" + ShellQuote(assets)), 0) << err_;

  const auto opened = OpenNewsDatabase(dir + "/");
  ASSERT_EQ(opened.kind, OpenOutcome::Kind::Opened) << opened.error;
  EXPECT_TRUE(opened.db->HasTableOrView("clsfavorpage"));
  EXPECT_EQ(opened.db->QueryInt("SELECT days FROM sysset"), 15);
  EXPECT_EQ(ReadBytes(dir + "/image/news.css"), "new css");
  EXPECT_EQ(ReadBytes(dir + "/image/sub/page.js"), "js");
  EXPECT_EQ(ReadBytes(dir + "/image/mine.txt"), "user file");
  // news.ini is written with only its section header.
  EXPECT_EQ(ReadBytes(dir + "/news.ini"), "[sys]\n");
  EXPECT_NE(out_.find("news.mdb"), std::string::npos) << out_;
}

// The samples are stored the way the collectors store their items, once.
TEST_F(CliTest, DemoStoresTheSamplesLikeACollectorOnce) {
  const std::string assets = work_.File("assets");
  std::filesystem::create_directories(assets);
  const std::string dir = work_.File("app");
  ASSERT_EQ(Run("init " + ShellQuote(dir), "LANSHAN_ASSETS=" + ShellQuote(assets)), 0) << err_;
  // The command runs twice. The first run stores 16 samples and the second stores none, so the
  // samples are never duplicated.
  ASSERT_EQ(Run("demo " + ShellQuote(dir)), 0) << err_;
  EXPECT_NE(out_.find("16 sample items"), std::string::npos) << out_;
  ASSERT_EQ(Run("demo " + ShellQuote(dir)), 0) << err_;
  EXPECT_NE(out_.find("0 sample items"), std::string::npos) << out_;

  Database db(dir + "/news.mdb");
  EXPECT_EQ(db.QueryInt("SELECT count(1) FROM newstab"), 16);
  // All 16 samples carry userdefine=0, zt=0 and an empty nrzy.
  EXPECT_EQ(db.QueryInt("SELECT count(1) FROM newstab WHERE userdefine=0 AND zt=0 AND nrzy=''"), 16);
  EXPECT_EQ(db.QueryInt("SELECT count(1) FROM newstab WHERE instr(bt,'<em>')>0 OR instr(bt,'</em>')>0"), 0);
  EXPECT_EQ(db.QueryText("SELECT bt FROM newstab WHERE keyword=? AND newstype=? ORDER BY dtime DESC LIMIT 1",
                         std::string("降准"), std::string("新闻")),
            "央行宣布降准0.5个百分点 释放长期资金约1万亿元");
  // Each item's keyid points at a keystrings row with the same keyword.
  EXPECT_EQ(db.QueryInt("SELECT count(1) FROM newstab n JOIN keystrings k ON k.id=n.keyid AND "
                        "k.keyword=n.keyword"),
            16);
}

TEST_F(CliTest, InitOnAFolderThatHasADatabaseOnlyBringsItsAssetsUpToDate) {
  const std::string assets = work_.File("assets");
  std::filesystem::create_directories(assets);
  WriteBytes(assets + "/base.css", "old css");
  const std::string dir = work_.File("app");
  ASSERT_EQ(Run("init " + ShellQuote(dir), "LANSHAN_ASSETS=" + ShellQuote(assets)), 0) << err_;
  // After the first init, the user edits news.ini and a generated page appears. Meanwhile the
  // assets gain a changed file and a new one.
  WriteBytes(dir + "/news.ini", "[sys]\nzoom=120\n");
  WriteBytes(dir + "/image/news.htm", "generated");
  WriteBytes(assets + "/base.css", "new css");
  WriteBytes(assets + "/new.gif", "gif");
  const std::string database = ReadBytes(dir + "/news.mdb");

  // The second init copies just those 2 asset files. It leaves the database bytes, the edited ini
  // and the generated page alone.
  EXPECT_EQ(Run("init " + ShellQuote(dir), "LANSHAN_ASSETS=" + ShellQuote(assets)), 0) << err_;
  EXPECT_NE(out_.find("已复制 2 个文件"), std::string::npos) << out_;
  EXPECT_EQ(ReadBytes(dir + "/news.mdb"), database);
  EXPECT_EQ(ReadBytes(dir + "/news.ini"), "[sys]\nzoom=120\n");
  EXPECT_EQ(ReadBytes(dir + "/image/base.css"), "new css");
  EXPECT_EQ(ReadBytes(dir + "/image/new.gif"), "gif");
  EXPECT_EQ(ReadBytes(dir + "/image/news.htm"), "generated");
}

TEST_F(CliTest, InitIntoAFolderInsideTheAssetsNeverCopiesItIntoItself) {
  const std::string assets = work_.File("assets");
  std::filesystem::create_directories(assets);
  WriteBytes(assets + "/logo.gif", "gif");
  // The target sits inside the assets folder, so a plain recursive copy would meet app/ among the
  // assets and copy it into its own image/.
  const std::string dir = assets + "/app";
  ASSERT_EQ(Run("init " + ShellQuote(dir), "LANSHAN_ASSETS=" + ShellQuote(assets)), 0) << err_;
  EXPECT_EQ(ReadBytes(dir + "/image/logo.gif"), "gif");
  EXPECT_FALSE(Exists(dir + "/image/app/image"));
}

TEST_F(CliTest, InitRefusesAMissingAssetsFolderItWasPointedAt) {
  const std::string dir = work_.File("app");
  // Exit status 1 with no database shows the missing folder is refused before anything is made.
  EXPECT_EQ(Run("init " + ShellQuote(dir), "LANSHAN_ASSETS=" + ShellQuote(work_.File("nowhere"))), 1);
  EXPECT_FALSE(Exists(dir + "/news.mdb"));
}

// Without DIR, init takes the folder the window would take. The build tree
// is laid out as an installation, so its own bin/ is never a portable copy,
// and the assets come from the share/ folder beside it.
TEST_F(CliTest, InitWithoutFolderTakesTheProgramFolderOfTheWindow) {
  struct Case {
    std::string environment;
    std::string made; // empty: refused
  };
  // env -u clears every variable the folder choice reads, so each case sees only the ones it
  // names.
  const std::string clean = "env -u LANSHAN_ASSETS -u LANSHAN_HOME -u XDG_DATA_HOME -u HOME ";
  // The cases fix the preference order. LANSHAN_HOME is used as it is. Otherwise
  // XDG_DATA_HOME/lanshan-news wins even with HOME set, then HOME/.local/share/lanshan-news. With
  // none of them set, init refuses.
  const Case cases[] = {
      {clean + "LANSHAN_HOME=" + ShellQuote(work_.File("named")), work_.File("named")},
      {clean + "XDG_DATA_HOME=" + ShellQuote(work_.File("xdg")) + " HOME=" + ShellQuote(work_.File("home")),
       work_.File("xdg/lanshan-news")},
      {clean + "HOME=" + ShellQuote(work_.File("home")), work_.File("home/.local/share/lanshan-news")},
      {clean, ""},
  };
  for (const Case& c : cases) {
    const int status = Run("init", c.environment);
    if (c.made.empty()) {
      EXPECT_EQ(status, 1) << c.environment;
      EXPECT_NE(err_.find("HOME"), std::string::npos) << err_;
      continue;
    }
    ASSERT_EQ(status, 0) << c.environment << "\n" << err_;
    EXPECT_TRUE(Exists(c.made + "/news.mdb")) << c.environment;
    // base.css arriving shows the assets were found with LANSHAN_ASSETS unset.
    EXPECT_TRUE(Exists(c.made + "/image/base.css")) << c.environment;
  }
}

TEST_F(CliTest, UpgradeBringsAnOldFileUpToDate) {
  const std::string path = work_.File("old.mdb");
  // The file starts in the oldest delivered layout; the upgrade must add the bt column.
  CreateDeliveredDatabase(path);
  EXPECT_EQ(Run("upgrade " + ShellQuote(path)), 0) << err_;
  Database db(path);
  EXPECT_TRUE(db.HasColumn("newstab", "bt"));
  // Upgrading an already current file succeeds again, and this raw insert gives it one row to
  // report.
  db.Execute("INSERT INTO newstab(title) VALUES('等待索引的条目')");
  EXPECT_EQ(Run("upgrade " + ShellQuote(path)), 0) << err_;
  // The rows the search index has yet to take in.
  EXPECT_NE(out_.find("全文索引待编入 1 条"), std::string::npos) << out_;
}

TEST_F(CliTest, UpgradeFailureIsReportedWithTheUpgradeMessage) {
  const std::string path = work_.File("old.mdb");
  CreateDeliveredDatabase(path);
  // Without keystrings the upgrade fails: exit 1, with stderr starting with the upgrade failure
  // message and naming the table.
  Database(path).ExecuteScript("DROP TABLE keystrings");
  EXPECT_EQ(Run("upgrade " + ShellQuote(path)), 1);
  EXPECT_EQ(err_.rfind(kUpgradeFailedMessage, 0), 0u) << err_;
  EXPECT_NE(err_.find("keystrings"), std::string::npos) << err_;
}

TEST_F(CliTest, UpgradeOfAFileThatCannotBeOpened) {
  struct Case {
    const char* what;
    const char* bytes; // nullptr: no file at all
  };
  const Case cases[] = {{"missing", nullptr},
                        {"not a database", "plain text, not a database at all........."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = work_.File("file.mdb");
    // Removes the previous case's file so each case starts from its own state.
    std::filesystem::remove(path);
    if (c.bytes) WriteBytes(path, c.bytes);
    EXPECT_EQ(Run("upgrade " + ShellQuote(path)), 1);
    EXPECT_EQ(err_.rfind("打开数据文件出错:", 0), 0u) << err_;
    // Neither case may create or change the file: a missing file stays missing, and the text keeps
    // its bytes.
    EXPECT_EQ(Exists(path), c.bytes != nullptr);
    if (c.bytes) {
      EXPECT_EQ(ReadBytes(path), c.bytes);
    }
  }
}

// The collecting commands say the same when the folder has no database.
TEST_F(CliTest, CollectingCommandsReportAFolderWithoutDatabase) {
  const std::string dir = work_.File("empty");
  std::filesystem::create_directories(dir);
  for (const std::string& command :
       {"collect " + ShellQuote(dir) + " --line downloadthread", "daemon " + ShellQuote(dir)}) {
    EXPECT_EQ(Run(command), 1) << command;
    // Both commands print the same prefix followed by the database path, and neither creates the
    // file.
    EXPECT_EQ(err_.rfind("无法打开 " + dir + "/" + kDatabaseFile + ": ", 0), 0u) << command << ": " << err_;
    EXPECT_FALSE(Exists(dir + "/" + kDatabaseFile)) << command;
  }
}

// Upgrading writes into the file and collecting stores rows into it: with a
// page of the file zeroed (which opening it passes over) both stop, say why,
// and leave the file as it was.
TEST_F(CliTest, DamagedDatabaseFailsUpgradeAndCollect) {
  const std::string dir = work_.File("app");
  std::filesystem::create_directories(dir);
  const std::string path = dir + "/" + kDatabaseFile;
  CreateDeliveredDatabase(path);
  FillWithItems(path);
  // The file is filled and checkpointed first, so the zeroed middle page holds item data.
  DamageMiddle(path, Damage::ZeroedPage);
  const std::string damaged = ReadBytes(path);

  EXPECT_EQ(Run("upgrade " + ShellQuote(path)), 1);
  EXPECT_EQ(err_.rfind(kCheckFailedMessage, 0), 0u) << err_;
  EXPECT_EQ(out_.find("已升级"), std::string::npos) << out_;
  // The upgrade refuses before writing: the damaged bytes are unchanged and no success line is
  // printed.
  EXPECT_EQ(ReadBytes(path), damaged);

  EXPECT_EQ(Run("collect " + ShellQuote(dir) + " --line downloadthread"), 1);
  // For collect, the message may follow other output, so only its presence is checked.
  EXPECT_NE(err_.find(kCheckFailedMessage), std::string::npos) << err_;
}

} // namespace
} // namespace lanshan::store::testing

/*
 * Checks that LoadSettings turns the sysset row into a Settings record, and that
 * SaveMainWindowGeometry writes only what the loader should read back later. Most tests start the
 * expected record from EmptyRow, overwrite the fields the row sets, and compare whole records. The
 * printers header makes a failed comparison list every field. The fixture creates a fresh database
 * file in a temporary folder, holding the full table but no row, so each test inserts the row it
 * needs. Numeric columns are clamped to fixed ranges on load, and pageDepth is derived from days
 * through PageDepthForDays.
 */
#include "core/settings/settings_loader.h"

#include "settings_printers.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

using lanshan::settings::LoadSettings;
using lanshan::settings::MainWindowGeometry;
using lanshan::settings::PageDepthForDays;
using lanshan::settings::SaveMainWindowGeometry;
using lanshan::settings::Settings;
using lanshan::store::Database;

namespace {

// The settings table of a fully upgraded database.
constexpr char kSysset[] =
    "CREATE TABLE sysset (autorefreshtime INTEGER, stockweb TEXT, clshomenum INTEGER, clsnum INTEGER,"
    " webopenstyle TEXT, simnum INTEGER, newinfo TEXT, jysoft TEXT, wbuser TEXT, wbpwd TEXT, bprox INTEGER,"
    " proxip TEXT, explorer TEXT, proxport INTEGER, newstyle TEXT, bk0 TEXT, bk1 TEXT, bk2 TEXT, st0 INTEGER,"
    " st1 INTEGER, bleft INTEGER, btop INTEGER, bwidth INTEGER, bheight INTEGER, news INTEGER, OrderCjfs "
    "TEXT,"
    " multiKey TEXT, blog INTEGER, bbs INTEGER, tieba INTEGER, weibo INTEGER, days INTEGER, pageopenstyle "
    "TEXT,"
    " bClassbyKey INTEGER, showweb INTEGER, mainleft INTEGER, maintop INTEGER, mainwidth INTEGER,"
    " mainheight INTEGER, p5height INTEGER, p2width INTEGER, showstock INTEGER, newsnum INTEGER,"
    " bbbsStyle INTEGER);";

// What a row of empty columns loads as: the guarded texts, st0 and the
// browser size keep their defaults, the dialog's numbers read as the lowest
// their boxes allow, every other field reads as zero or empty text, and
// pageDepth follows the one day.
Settings EmptyRow() {
  Settings s;
  // These lowest values match the lower ends checked by the range test below. A stored 0 or -5
  // loads as autorefreshtime 1, clshomenum and clsnum 5, simnum 50, days and newsnum 1, and
  // proxport 1.
  s.autorefreshtime = 1;
  s.clshomenum = 5;
  s.clsnum = 5;
  // webopenstyle is not one of the guarded texts, so an empty column leaves it empty instead of
  // giving the default the first test expects.
  s.webopenstyle = "";
  s.simnum = 50;
  s.days = 1;
  s.newsnum = 1;
  s.proxport = 1;
  // PageDepthForDays(1) is 3, as it is for any days from 0 to 7.
  s.pageDepth = 3;
  return s;
}

class SettingsLoaderTest : public ::testing::Test {
protected:
  // dir is declared before db, so the folder exists when db opens news.mdb inside it. Destruction
  // runs in reverse, so db is closed before the folder goes away.
  SettingsLoaderTest() : db(dir.File("news.mdb"), Database::OpenMode::CreateIfMissing) {
    // Only the table is created; the test body decides whether a row exists.
    db.ExecuteScript(kSysset);
  }
  TempDir dir;
  Database db;
};

TEST_F(SettingsLoaderTest, EmptyTableLeavesEveryDefaultAndPageDepthFive) {
  Settings expected; // the defaults, spelled out
  expected.autorefreshtime = 180;
  expected.clshomenum = 10;
  expected.clsnum = 200;
  expected.simnum = 75;
  expected.webopenstyle = "系统内部";
  expected.wbuser = "模糊匹配";
  expected.wbpwd = "全文匹配";
  expected.newstyle = "自动弹窗";
  expected.bk0 = "不限网站";
  expected.st0 = 2;
  expected.bwidth = 800;
  expected.bheight = 700;
  // With no row to read, pageDepth is 5. A row of empty columns instead loads days 1 and so a
  // depth of 3.
  expected.pageDepth = 5;
  EXPECT_EQ(LoadSettings(db), expected);
}

TEST_F(SettingsLoaderTest, RowValuesReplaceDefaults) {
  // Every column not named in the insert is NULL, so it loads as it does in EmptyRow.
  db.ExecuteScript(
      "INSERT INTO sysset (autorefreshtime, clshomenum, clsnum, simnum, days, proxip, proxport, bprox,"
      " showstock, bbbsStyle, newstyle, bk0, st0, st1, bwidth, bheight, multiKey, pageopenstyle)"
      " VALUES (30, 7, 50, 90, 14, '10.0.0.1', 8080, 1, 1, 1, '播放声音', '仅限自定义信息源网站', 1, 3,"
      " 1000, 900, '只采集一次', '默认浏览器');");
  Settings expected = EmptyRow();
  expected.autorefreshtime = 30;
  expected.clshomenum = 7;
  expected.clsnum = 50;
  expected.simnum = 90;
  expected.days = 14;
  // 14 days is the smallest value that gives the top depth of 6.
  expected.pageDepth = 6;
  expected.proxip = "10.0.0.1";
  expected.proxport = 8080;
  expected.bprox = true;
  expected.showstock = true;
  expected.bbbsStyle = true;
  expected.newstyle = "播放声音";
  expected.bk0 = "仅限自定义信息源网站";
  expected.st0 = 1;
  // st1 keeps the stored 3 on load, and st1NonZero records that it is not zero.
  expected.st1 = 3;
  expected.st1NonZero = true;
  expected.bwidth = 1000;
  expected.bheight = 900;
  expected.multiKey = "只采集一次";
  expected.pageopenstyle = "默认浏览器";
  EXPECT_EQ(LoadSettings(db), expected);
}

TEST_F(SettingsLoaderTest, EmptyColumnsKeepTheGuardedDefaults) {
  // Empty texts, a zero st0 and zero browser sizes fall back; other columns read as empty.
  db.ExecuteScript("INSERT INTO sysset (bk0, wbuser, wbpwd, newstyle, st0, bwidth, bheight, autorefreshtime)"
                   " VALUES ('', '', NULL, '', 0, 0, NULL, NULL);");
  // A guarded text column falls back for NULL as well as for '': wbpwd is inserted as NULL and
  // wbuser as '', and both get their defaults.
  Settings expected = EmptyRow();
  expected.bk0 = "不限网站";
  expected.wbuser = "模糊匹配";
  expected.wbpwd = "全文匹配";
  expected.newstyle = "自动弹窗";
  expected.st0 = 2;
  expected.bwidth = 800;
  expected.bheight = 700;
  // webopenstyle is not named in the insert and stays empty, like the other unguarded texts.
  expected.webopenstyle = "";
  // autorefreshtime and days are NULL here, so they clamp to 1, and depth 3 follows from days 1.
  expected.pageDepth = 3;
  EXPECT_EQ(LoadSettings(db), expected);
}

TEST(SettingsLoader, ColumnsMissingFromAnOldTableReadAsEmpty) {
  TempDir dir;
  // This is a plain TEST with its own database, because the fixture already creates the full
  // sysset table and this test needs a two-column one.
  Database db(dir.File("old.mdb"), Database::OpenMode::CreateIfMissing);
  db.ExecuteScript("CREATE TABLE sysset (autorefreshtime INTEGER, clshomenum INTEGER);"
                   "INSERT INTO sysset VALUES (60, 12);");
  Settings expected = EmptyRow();
  expected.autorefreshtime = 60;
  expected.clshomenum = 12;
  expected.showweb = false;
  EXPECT_EQ(LoadSettings(db), expected);
}

// A number from an edited or imported file, however large or small, loads
// inside its dialog's range: days past the range can no longer wrap the
// retention's date round into the future.
TEST_F(SettingsLoaderTest, NumbersOutsideTheDialogsRangesLoadAtTheNearerEnd) {
  // Each case holds one stored number and the value expected in each field's range: days 1..365,
  // simnum 50..100, newsnum 1..100, clsnum and clshomenum 5..600000, autorefreshtime and proxport
  // 1..600000. The last case does not fit in 32 bits and still loads at the upper ends.
  const struct {
    const char* stored;
    int days;
    int simnum;
    int newsnum;
    int clsnum;
    int proxport;
  } cases[] = {
      {"-5", 1, 50, 1, 5, 1},
      {"0", 1, 50, 1, 5, 1},
      {"366", 365, 100, 100, 366, 366},
      {"1000000000", 365, 100, 100, 600000, 600000},
      {"2147483647", 365, 100, 100, 600000, 600000},
      {"-2147483648", 1, 50, 1, 5, 1},
      {"1000000000000", 365, 100, 100, 600000, 600000},
  };
  // One row is inserted before the loop. Each case then rewrites that same row with UPDATE, so no
  // case depends on what the one before it stored.
  db.ExecuteScript("INSERT INTO sysset (days) VALUES (15);");
  for (const auto& c : cases) {
    // The stored text is spliced into the SQL as a numeric literal, so the negative and 13-digit
    // cases reach the INTEGER columns as numbers.
    db.ExecuteScript(std::string("UPDATE sysset SET days=") + c.stored + ", simnum=" + c.stored +
                     ", newsnum=" + c.stored + ", clsnum=" + c.stored + ", clshomenum=" + c.stored +
                     ", autorefreshtime=" + c.stored + ", proxport=" + c.stored + ";");
    const Settings s = LoadSettings(db);
    EXPECT_EQ(s.days, c.days) << c.stored;
    EXPECT_EQ(s.simnum, c.simnum) << c.stored;
    EXPECT_EQ(s.newsnum, c.newsnum) << c.stored;
    EXPECT_EQ(s.clsnum, c.clsnum) << c.stored;
    // clshomenum shares clsnum's range, so it is checked against the clsnum column of the case.
    EXPECT_EQ(s.clshomenum, c.clsnum) << c.stored;
    // autorefreshtime shares proxport's range, so it is checked against the proxport column.
    EXPECT_EQ(s.autorefreshtime, c.proxport) << c.stored;
    EXPECT_EQ(s.proxport, c.proxport) << c.stored;
    // The depth follows the clamped days: a stored -5 loads as days 1 and so gets
    // PageDepthForDays(1).
    EXPECT_EQ(s.pageDepth, PageDepthForDays(c.days)) << c.stored;
  }
}

TEST(PageDepth, FollowsTheRetentionDays) {
  // Depth is 3 up to 7 days, 4 from 8 to 10, 5 from 11 to 13 and 6 from 14 on. Zero and negative
  // days also get 3.
  const std::pair<int, int> cases[] = {{0, 3},  {1, 3},  {5, 3},  {7, 3},  {8, 4},   {10, 4},
                                       {11, 5}, {13, 5}, {14, 6}, {15, 6}, {365, 6}, {-4, 3}};
  for (const auto& [days, depth] : cases)
    EXPECT_EQ(PageDepthForDays(days), depth) << "days " << days;
}

TEST_F(SettingsLoaderTest, GeometryFollowsTheWindowState) {
  // The row starts at 1, 2, 1000, 700; the first save replaces all four.
  db.ExecuteScript("INSERT INTO sysset (mainleft, maintop, mainwidth, mainheight) VALUES (1, 2, 1000, 700);");
  struct Case {
    // When the leading flag is true, left and top are saved but width and height are stored as
    // zero. The last two members are expected back as p5height 250 and p2width 190 after every
    // save.
    MainWindowGeometry geometry;
    int left, top, width, height;
  } cases[] = {
      {{false, 10, 20, 1200, 800, 250, 190}, 10, 20, 1200, 800},
      {{true, 5, 6, 1920, 1080, 250, 190}, 5, 6, 0, 0},
      // Too small to keep: the earlier place stays.
      {{false, 50, 60, 300, 900, 250, 190}, 5, 6, 0, 0},
  };
  // The cases run in order against the same row, so each expects what the earlier saves left. The
  // third case's 5, 6, 0, 0 come from the second save.
  for (const auto& c : cases) {
    SaveMainWindowGeometry(db, c.geometry);
    Settings expected = EmptyRow();
    expected.mainleft = c.left;
    expected.maintop = c.top;
    expected.mainwidth = c.width;
    expected.mainheight = c.height;
    expected.p5height = 250;
    expected.p2width = 190;
    EXPECT_EQ(LoadSettings(db), expected);
  }
}

} // namespace

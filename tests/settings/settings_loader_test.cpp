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
// browser size keep their defaults, every other field reads as zero or
// empty text, and pageDepth follows the zero days.
Settings EmptyRow() {
  Settings s;
  s.autorefreshtime = 0;
  s.clshomenum = 0;
  s.clsnum = 0;
  s.webopenstyle = "";
  s.simnum = 0;
  s.pageDepth = 3;
  return s;
}

class SettingsLoaderTest : public ::testing::Test {
protected:
  SettingsLoaderTest() : db(dir.File("news.mdb"), Database::OpenMode::CreateIfMissing) {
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
  expected.pageDepth = 5;
  EXPECT_EQ(LoadSettings(db), expected);
}

TEST_F(SettingsLoaderTest, RowValuesReplaceDefaults) {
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
  expected.pageDepth = 6;
  expected.proxip = "10.0.0.1";
  expected.proxport = 8080;
  expected.bprox = true;
  expected.showstock = true;
  expected.bbbsStyle = true;
  expected.newstyle = "播放声音";
  expected.bk0 = "仅限自定义信息源网站";
  expected.st0 = 1;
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
  Settings expected = EmptyRow();
  expected.bk0 = "不限网站";
  expected.wbuser = "模糊匹配";
  expected.wbpwd = "全文匹配";
  expected.newstyle = "自动弹窗";
  expected.st0 = 2;
  expected.bwidth = 800;
  expected.bheight = 700;
  expected.autorefreshtime = 0;
  expected.webopenstyle = "";
  expected.pageDepth = 3;
  EXPECT_EQ(LoadSettings(db), expected);
}

TEST(SettingsLoader, ColumnsMissingFromAnOldTableReadAsEmpty) {
  TempDir dir;
  Database db(dir.File("old.mdb"), Database::OpenMode::CreateIfMissing);
  db.ExecuteScript("CREATE TABLE sysset (autorefreshtime INTEGER, clshomenum INTEGER);"
                   "INSERT INTO sysset VALUES (60, 12);");
  Settings expected = EmptyRow();
  expected.autorefreshtime = 60;
  expected.clshomenum = 12;
  expected.days = 0;
  expected.showweb = false;
  EXPECT_EQ(LoadSettings(db), expected);
}

TEST(PageDepth, FollowsTheRetentionDays) {
  const std::pair<int, int> cases[] = {{0, 3},  {1, 3},  {5, 3},  {7, 3},  {8, 4},   {10, 4},
                                       {11, 5}, {13, 5}, {14, 6}, {15, 6}, {365, 6}, {-4, 3}};
  for (const auto& [days, depth] : cases)
    EXPECT_EQ(PageDepthForDays(days), depth) << "days " << days;
}

TEST_F(SettingsLoaderTest, GeometryFollowsTheWindowState) {
  db.ExecuteScript("INSERT INTO sysset (mainleft, maintop, mainwidth, mainheight) VALUES (1, 2, 1000, 700);");
  struct Case {
    MainWindowGeometry geometry;
    int left, top, width, height;
  } cases[] = {
      {{false, 10, 20, 1200, 800, 250, 190}, 10, 20, 1200, 800},
      {{true, 5, 6, 1920, 1080, 250, 190}, 5, 6, 0, 0},
      // Too small to keep: the earlier place stays.
      {{false, 50, 60, 300, 900, 250, 190}, 5, 6, 0, 0},
  };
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

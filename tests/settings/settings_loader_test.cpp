#include "settings/settings_loader.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

using lanshan::settings::LoadSettings;
using lanshan::settings::MainWindowGeometry;
using lanshan::settings::PageDepthForDays;
using lanshan::settings::SaveMainWindowGeometry;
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

class SettingsLoaderTest : public ::testing::Test {
protected:
  SettingsLoaderTest() : db(dir.File("news.mdb"), Database::OpenMode::CreateIfMissing) {
    db.ExecuteScript(kSysset);
  }
  TempDir dir;
  Database db;
};

TEST_F(SettingsLoaderTest, EmptyTableLeavesEveryDefaultAndPageDepthFive) {
  const auto s = LoadSettings(db);
  EXPECT_EQ(s.autorefreshtime, 180);
  EXPECT_EQ(s.clshomenum, 10);
  EXPECT_EQ(s.clsnum, 200);
  EXPECT_EQ(s.simnum, 75);
  EXPECT_EQ(s.webopenstyle, "系统内部");
  EXPECT_EQ(s.wbuser, "模糊匹配");
  EXPECT_EQ(s.wbpwd, "全文匹配");
  EXPECT_EQ(s.newstyle, "自动弹窗");
  EXPECT_EQ(s.bk0, "不限网站");
  EXPECT_EQ(s.st0, 2);
  EXPECT_EQ(s.bwidth, 800);
  EXPECT_EQ(s.bheight, 700);
  EXPECT_EQ(s.pageDepth, 5);
}

TEST_F(SettingsLoaderTest, RowValuesReplaceDefaults) {
  db.ExecuteScript(
      "INSERT INTO sysset (autorefreshtime, clshomenum, clsnum, simnum, days, proxip, proxport, bprox,"
      " showstock, bbbsStyle, newstyle, bk0, st0, st1, bwidth, bheight, multiKey, pageopenstyle)"
      " VALUES (30, 7, 50, 90, 14, '10.0.0.1', 8080, 1, 1, 1, '播放声音', '仅限自定义信息源网站', 1, 3,"
      " 1000, 900, '只采集一次', '默认浏览器');");
  const auto s = LoadSettings(db);
  EXPECT_EQ(s.autorefreshtime, 30);
  EXPECT_EQ(s.clshomenum, 7);
  EXPECT_EQ(s.clsnum, 50);
  EXPECT_EQ(s.simnum, 90);
  EXPECT_EQ(s.days, 14);
  EXPECT_EQ(s.pageDepth, 6);
  EXPECT_EQ(s.proxip, "10.0.0.1");
  EXPECT_EQ(s.proxport, 8080);
  EXPECT_TRUE(s.bprox);
  EXPECT_TRUE(s.showstock);
  EXPECT_TRUE(s.bbbsStyle);
  EXPECT_EQ(s.newstyle, "播放声音");
  EXPECT_EQ(s.bk0, "仅限自定义信息源网站");
  EXPECT_EQ(s.st0, 1);
  EXPECT_EQ(s.st1, 3);
  EXPECT_TRUE(s.st1NonZero);
  EXPECT_EQ(s.bwidth, 1000);
  EXPECT_EQ(s.bheight, 900);
  EXPECT_EQ(s.multiKey, "只采集一次");
  EXPECT_EQ(s.pageopenstyle, "默认浏览器");
}

TEST_F(SettingsLoaderTest, EmptyColumnsKeepTheGuardedDefaults) {
  // Empty texts, a zero st0 and zero browser sizes fall back; other columns read as empty.
  db.ExecuteScript("INSERT INTO sysset (bk0, wbuser, wbpwd, newstyle, st0, bwidth, bheight, autorefreshtime)"
                   " VALUES ('', '', NULL, '', 0, 0, NULL, NULL);");
  const auto s = LoadSettings(db);
  EXPECT_EQ(s.bk0, "不限网站");
  EXPECT_EQ(s.wbuser, "模糊匹配");
  EXPECT_EQ(s.wbpwd, "全文匹配");
  EXPECT_EQ(s.newstyle, "自动弹窗");
  EXPECT_EQ(s.st0, 2);
  EXPECT_EQ(s.bwidth, 800);
  EXPECT_EQ(s.bheight, 700);
  EXPECT_EQ(s.autorefreshtime, 0);
  EXPECT_EQ(s.webopenstyle, "");
  EXPECT_EQ(s.pageDepth, 3);
}

TEST(SettingsLoader, ColumnsMissingFromAnOldTableReadAsEmpty) {
  TempDir dir;
  Database db(dir.File("old.mdb"), Database::OpenMode::CreateIfMissing);
  db.ExecuteScript("CREATE TABLE sysset (autorefreshtime INTEGER, clshomenum INTEGER);"
                   "INSERT INTO sysset VALUES (60, 12);");
  const auto s = LoadSettings(db);
  EXPECT_EQ(s.autorefreshtime, 60);
  EXPECT_EQ(s.clshomenum, 12);
  EXPECT_EQ(s.days, 0);
  EXPECT_FALSE(s.showweb);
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
    const auto s = LoadSettings(db);
    EXPECT_EQ(s.mainleft, c.left);
    EXPECT_EQ(s.maintop, c.top);
    EXPECT_EQ(s.mainwidth, c.width);
    EXPECT_EQ(s.mainheight, c.height);
    EXPECT_EQ(s.p5height, 250);
    EXPECT_EQ(s.p2width, 190);
  }
}

} // namespace

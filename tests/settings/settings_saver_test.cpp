/*
 * Checks SaveSettings against a delivered database upgraded to the current schema. Values the
 * dialog edits come back through LoadSettings, window geometry columns are left as they were, and
 * booleans and st1 are stored as integer 1 or 0. Texts are stored literally, whatever quotes or
 * SQL they contain. Failure cases damage the schema so one of the save's statements fails, then
 * check that a DatabaseError carrying the engine's text is thrown and the row is unchanged.
 */
#include "core/settings/settings_loader.h"
#include "core/settings/settings_saver.h"
#include "core/store/delivered_database.h"
#include "core/store/upgrade.h"

#include "settings_printers.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace lanshan::settings {
namespace {

using store::Database;

class SettingsSaverTest : public ::testing::Test {
protected:
  // The file is created first, then opened and upgraded. EXPECT_TRUE reports a failed upgrade with
  // its error text but lets the test go on.
  SettingsSaverTest() {
    store::CreateDeliveredDatabase(dir.File("news.mdb"));
    // db is a unique_ptr because it can only be opened after CreateDeliveredDatabase has written
    // the file, and that happens in the constructor body.
    db = std::make_unique<Database>(dir.File("news.mdb"));
    std::string error;
    EXPECT_TRUE(store::UpgradeDatabase(*db, &error)) << error;
    // Geometry belongs to the windows that write it; saving the dialog's values leaves it.
    db->Execute("update sysset set mainleft=5, maintop=6, mainwidth=900, mainheight=800, p5height=120,"
                " p2width=200, bleft=7, btop=8, bwidth=1000, bheight=900");
  }

  // Every column of the row as text, in column order.
  std::string RowText() {
    // Reads every row, so a save that adds, removes or changes any row changes the text. NULL is
    // written as <null> so it differs from empty text.
    auto query = db->Prepare("select * from sysset");
    std::string text;
    while (query.Step())
      for (int i = 0; i < query.ColumnCount(); ++i)
        text += query.ColumnName(i) + "=" + (query.IsNull(i) ? "<null>" : query.Text(i)) + ";";
    return text;
  }

  TempDir dir;
  std::unique_ptr<Database> db;
};

// A value in every field the dialog edits, none of them a default.
Settings Edited() {
  Settings s;
  s.autorefreshtime = 305;
  s.stockweb = "东方财富";
  s.clshomenum = 12;
  s.clsnum = 150;
  s.webopenstyle = "默认浏览器";
  s.simnum = 88;
  s.newinfo = "关闭";
  s.jysoft = "/opt/trade/run";
  s.wbuser = "精准匹配";
  s.wbpwd = "标题匹配";
  s.bprox = true;
  s.proxip = "10.0.0.9";
  s.proxport = 3125;
  s.explorer = "/usr/bin/firefox";
  s.newstyle = "播放声音";
  s.bk0 = "仅限自定义信息源网站";
  s.st0 = 1;
  // st1 is 1 because the saver stores any st1 as 1 or 0, and the load must return the same value
  // Edited() holds.
  s.st1 = 1;
  s.st1NonZero = true;
  s.news = true;
  s.OrderCjfs = "快速采集";
  s.multiKey = "每关键词各采集一次";
  s.blog = false;
  s.bbs = true;
  s.tieba = false;
  s.weibo = true;
  s.days = 30;
  s.pageopenstyle = "指定浏览器";
  s.bClassbyKey = false;
  s.showweb = false;
  s.showstock = true;
  s.newsnum = 25;
  s.bbbsStyle = true;
  s.crawlgap = 25;
  s.robotstxt = false;
  return s;
}

// What the next load gives after saving Edited(): the row's own geometry and
// the page depth of 30 days.
Settings EditedAsLoaded() {
  Settings s = Edited();
  // 30 days gives depth 6, as any days from 14 on do.
  s.pageDepth = 6;
  // The geometry comes from the fixture's update, not from Edited(), because the saver leaves
  // these columns alone.
  s.mainleft = 5;
  s.maintop = 6;
  s.mainwidth = 900;
  s.mainheight = 800;
  s.p5height = 120;
  s.p2width = 200;
  s.bleft = 7;
  s.btop = 8;
  s.bwidth = 1000;
  s.bheight = 900;
  return s;
}

TEST_F(SettingsSaverTest, EveryEditedValueComesBackAtTheNextLoad) {
  Settings s = Edited();
  s.mainwidth = 1; // not the dialog's: never written from here
  SaveSettings(*db, s);
  EXPECT_EQ(LoadSettings(*db), EditedAsLoaded());
}

TEST_F(SettingsSaverTest, BooleansAndSt1AreStoredAsOneOrZero) {
  Settings s = Edited();
  // Any nonzero st1 is stored as 1, so 7 is written as 1.
  s.st1 = 7;
  SaveSettings(*db, s);
  EXPECT_EQ(db->QueryInt("select st1 from sysset"), 1);
  EXPECT_EQ(db->QueryInt("select bprox from sysset"), 1);
  s.st1 = 0;
  s.bprox = false;
  SaveSettings(*db, s);
  EXPECT_EQ(db->QueryInt("select st1 from sysset"), 0);
  EXPECT_EQ(db->QueryInt("select bprox from sysset"), 0);
  // typeof confirms the stored value is an integer, not the text '0'.
  EXPECT_EQ(db->QueryText("select typeof(st1) from sysset"), "integer");
}

TEST_F(SettingsSaverTest, EmptyListTextsAreSavedEmptyAndLoadKeepsTheDefaults) {
  Settings s = Edited();
  s.newstyle.clear();
  s.wbuser.clear();
  s.stockweb.clear();
  SaveSettings(*db, s);
  // The empty text is written as '' and not as NULL, since the count uses =, which NULL never
  // matches.
  EXPECT_EQ(db->QueryText("select newstyle from sysset"), "");
  EXPECT_EQ(db->QueryInt("select count(*) from sysset where newstyle=''"), 1);
  Settings expected = EditedAsLoaded();
  // The loader's guard fills newstyle and wbuser back in. stockweb has no guard and stays empty.
  expected.newstyle = "自动弹窗";
  expected.wbuser = "模糊匹配";
  expected.stockweb = "";
  EXPECT_EQ(LoadSettings(*db), expected);
}

struct LiteralCase {
  const char* name;
  const char* text;
};

// Reuses the saver fixture, so each text case runs against its own upgraded database.
class SavedTextTest : public SettingsSaverTest, public ::testing::WithParamInterface<LiteralCase> {};

TEST_P(SavedTextTest, TextsAreStoredLiterally) {
  Settings s = Edited();
  const std::string text = GetParam().text;
  // The same text goes into seven text columns at once, so a problem in any of them shows.
  s.jysoft = text;
  s.explorer = text;
  s.proxip = text;
  s.stockweb = text;
  s.newinfo = text;
  s.multiKey = text;
  s.OrderCjfs = text;
  SaveSettings(*db, s);
  // Exactly one row remains: texts such as the statement_end case neither removed the row nor
  // added one.
  EXPECT_EQ(db->QueryInt("select count(*) from sysset"), 1);
  // Every other field comes back as well: nothing after the text was cut off.
  Settings expected = EditedAsLoaded();
  expected.jysoft = text;
  expected.explorer = text;
  expected.proxip = text;
  expected.stockweb = text;
  expected.newinfo = text;
  expected.multiKey = text;
  expected.OrderCjfs = text;
  expected.simnum = 88;
  EXPECT_EQ(LoadSettings(*db), expected);
}

// The name generator turns each case's name into the test name. googletest accepts only letters,
// digits and underscores there, which all of these names use.
INSTANTIATE_TEST_SUITE_P(Table, SavedTextTest,
                         ::testing::Values(LiteralCase{"single_quote", "/opt/o'brien/trade"},
                                           LiteralCase{"double_quote", "C:\\\"Program Files\"\\x.exe"},
                                           LiteralCase{"percent_and_underscore", "100%_done"},
                                           LiteralCase{"comment_dashes", "x'; -- drop table sysset"},
                                           LiteralCase{"statement_end", "'); delete from sysset; --"},
                                           LiteralCase{"backslashes", "\\\\server\\share\\a.exe"},
                                           LiteralCase{"wide_text", "同花顺（测试）"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(SettingsSaverTest, MissingRowChangesNothing) {
  db->Execute("delete from sysset");
  SaveSettings(*db, Edited());
  EXPECT_EQ(db->QueryInt("select count(*) from sysset"), 0);
  // Loading gives 5, as it does for an empty table, which shows that the save created no row.
  EXPECT_EQ(LoadSettings(*db).pageDepth, 5);
}

TEST_F(SettingsSaverTest, SecondStatementEditsOnlyTheFirstRow) {
  // The added row comes after the delivered one, so rowid order puts the delivered row first.
  db->Execute("insert into sysset (autorefreshtime, days) values (60, 3)");
  SaveSettings(*db, Edited());
  // The first statement writes autorefreshtime to both rows.
  EXPECT_EQ(db->QueryInt("select count(*) from sysset where autorefreshtime=305"), 2);
  // days, written by the second statement, changes only the first row; the added row keeps its 3.
  EXPECT_EQ(db->QueryInt("select days from sysset order by rowid limit 1"), 30);
  EXPECT_EQ(db->QueryInt("select days from sysset order by rowid limit 1 offset 1"), 3);
}

struct FailureCase {
  const char* name;
  const char* damage;
  const char* engineText; // part of the error text
};

class SaveFailureTest : public SettingsSaverTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SaveFailureTest, LeavesTheRowAsItWasAndCarriesTheEngineText) {
  // The damage is applied before the row is captured, so before already reflects the damaged
  // table.
  db->ExecuteScript(GetParam().damage);
  const std::string before = RowText();
  try {
    SaveSettings(*db, Edited());
    // FAIL() ends the test here if nothing is thrown, so the later checks run only after a throw.
    FAIL() << "saving should fail";
  } catch (const store::DatabaseError& e) {
    // Only a substring of what() is checked, so the message may hold more than the engine text.
    EXPECT_NE(std::string(e.what()).find(GetParam().engineText), std::string::npos) << e.what();
  }
  // Equal text means that even a failure in the second statement leaves no trace of the first.
  EXPECT_EQ(RowText(), before);
  // The connection is usable afterwards: no transaction is left open.
  db->Execute("update sysset set autorefreshtime=?", 42);
}

// The st1 and trigger cases fail in the second statement, and the jysoft case fails in the first.
INSTANTIATE_TEST_SUITE_P(
    Table, SaveFailureTest,
    ::testing::Values(
        // The first statement succeeds, the second fails: the first is undone.
        FailureCase{"second_statement_column_missing", "ALTER TABLE sysset DROP COLUMN st1;", "st1"},
        FailureCase{"first_statement_column_missing", "ALTER TABLE sysset DROP COLUMN jysoft;", "jysoft"},
        FailureCase{"second_statement_refused_by_trigger",
                    "CREATE TRIGGER refuse BEFORE UPDATE OF days ON sysset BEGIN"
                    " SELECT RAISE(ABORT, 'days are locked'); END;",
                    "days are locked"}),
    [](const auto& test) { return std::string(test.param.name); });

// A missing table throws, unlike a missing row, which the save leaves alone without error.
TEST_F(SettingsSaverTest, MissingTableThrows) {
  db->ExecuteScript("DROP TABLE sysset;");
  EXPECT_THROW(SaveSettings(*db, Edited()), store::DatabaseError);
}

} // namespace
} // namespace lanshan::settings

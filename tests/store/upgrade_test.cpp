/*
 * Checks UpgradeDatabase against the database file the StoreTest fixture delivers, which starts in
 * the oldest layout. One run must produce every table, view, column, declared type and index
 * listed in kFinalLayout and kIndexes, with columns in the listed order. Other cases first shape
 * an older or damaged file inside an inner block, so that connection closes, then reopen it and
 * upgrade. They check that only the missing steps run, that stored values and rows survive, and
 * that a second run writes nothing. They also check that a failing step keeps the steps before it
 * and reports false with a message naming the cause.
 */
#include "core/store/upgrade.h"

#include "store_test_support.h"

#include <sqlite3.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lanshan::store::testing {
namespace {

using Names = std::vector<std::string>;

// Every Open call within one test reaches the same file, so rows written through a connection in
// an inner block are seen by the next connection.
class UpgradeTest : public StoreTest {
protected:
  // Delivered file, upgraded once, reopened.
  std::unique_ptr<Database> Upgraded() {
    // The result is checked with EXPECT rather than ASSERT, so a failed run still returns the
    // connection and the caller's own expectations report what is missing.
    auto db = Open();
    std::string error;
    EXPECT_TRUE(UpgradeDatabase(*db, &error)) << error;
    return db;
  }
};

// Pins the starting point: without it, an upgrade test could pass only because the file already
// held the new objects.
TEST_F(UpgradeTest, DeliveredFileHasTheOldestLayout) {
  auto db = Open();
  EXPECT_FALSE(db->HasTableOrView("websource"));
  EXPECT_FALSE(db->HasColumn("newstab", "newstype"));
  EXPECT_EQ(Columns(*db, "sysset").size(), 10u);
  EXPECT_EQ(db->QueryInt("SELECT count(*) FROM sysset"), 1);
  EXPECT_GT(db->QueryInt("SELECT count(*) FROM stockview"), 0);
  EXPECT_EQ(Columns(*db, "clsnewstab"), (Names{"cls", "keyword", "title", "id", "dtime", "nrzy", "url",
                                               "source", "cjdate", "nr", "zt", "clsid"}));
}

// One expected table or view: its name, its kind as sqlite_master spells it, and its columns in
// declared order.
struct ObjectLayout {
  const char* name;
  const char* type; // "table" or "view"
  Names columns;
};

// Each column list is compared with the upgraded file as a whole vector, so column order and count
// matter, not just presence.
const std::vector<ObjectLayout> kFinalLayout = {
    {"newstab",
     "table",
     {"id", "keyid", "keyword", "title", "dtime", "nrzy", "url", "source", "cjdate", "nr", "zt", "tzid",
      "tzkey", "newstype", "userdefine", "bt"}},
    {"keystrings", "table", {"id", "keyword", "clsid", "isvalid", "source", "cjdt1", "cjdt2"}},
    {"clstab", "table", {"clsid", "cls", "iord"}},
    {"blogstab", "table", {"id", "keyid", "title", "dtime", "nrzy", "url", "source", "cjdate", "zt"}},
    {"weblink", "table", {"id", "webname", "website"}},
    {"stockview", "table", {"id", "hqweb", "hqsite"}},
    {"websource", "table", {"id", "webname", "website", "newstype", "idepth", "cjdt"}},
    {"OrderTop", "table", {"id", "topname", "iord"}},
    {"OrderPage", "table", {"id", "webname", "website", "topid", "isvalid", "cjdt"}},
    {"seltab", "table", {"chk"}},
    {"favorCls", "table", {"id", "clsname"}},
    {"favorPage", "table", {"id", "clsid", "pagetitle", "pageurl"}},
    {"urllist", "table", {"id", "bt", "url"}},
    {"urlvisited", "table", {"id", "url"}},
    {"newstabcount", "table", {"id", "nonweibo"}},
    {"newstabweibocount", "table", {"id", "weibo"}},
    {"blogstabcount", "table", {"keyid", "items"}},
    {"newstabkindcount", "table", {"keyword", "newstype", "items"}},
    {"sysset",
     "table",
     {"autorefreshtime",
      "stockweb",
      "clshomenum",
      "clsnum",
      "webopenstyle",
      "simnum",
      "newinfo",
      "jysoft",
      "wbuser",
      "wbpwd",
      "bprox",
      "proxip",
      "explorer",
      "proxport",
      "newstyle",
      "bk0",
      "bk1",
      "bk2",
      "st0",
      "st1",
      "bleft",
      "btop",
      "bwidth",
      "bheight",
      "news",
      "ordercjfs",
      "multikey",
      "blog",
      "bbs",
      "tieba",
      "weibo",
      "days",
      "pageopenstyle",
      "bclassbykey",
      "showweb",
      "mainleft",
      "maintop",
      "mainwidth",
      "mainheight",
      "p5height",
      "p2width",
      "showstock",
      "newsnum",
      "bbbsstyle",
      "crawlgap",
      "robotstxt"}},
    {"pagevalidators", "table", {"url", "etag", "lastmodified", "seen"}},
    {"clsnewstab",
     "view",
     {"cls", "keyword", "userdefine", "title", "bt", "id", "dtime", "nrzy", "url", "source", "cjdate", "nr",
      "zt", "clsid", "newstype"}},
    {"vworderpage", "view", {"chk", "id", "webname", "website", "cjdt", "topname"}},
    {"vworder",
     "view",
     {"title", "id", "dtime", "nrzy", "url", "source", "zt", "webname", "website", "topname"}},
    {"clsfavorpage", "view", {"id", "clsname", "clsid", "pagetitle", "pageurl"}},
};

// Matches names without letter case, so "CLSNEWSTAB" finds clsnewstab; an unknown name throws,
// stopping the test instead of comparing against an empty list.
const Names& LayoutOf(std::string_view name) {
  for (const auto& object : kFinalLayout)
    if (EqualsNoCase(object.name, name)) return object.columns;
  throw std::logic_error("no layout for " + std::string(name));
}

// One expected index: its name, the table it belongs to, and its key columns in key order.
struct IndexLayout {
  const char* name;
  const char* table;
  Names columns;
};

const std::vector<IndexLayout> kIndexes = {
    {"blogstaburl", "blogstab", {"url"}},
    {"urllistidx", "urllist", {"url"}},
    {"btlistidx", "urllist", {"bt"}},
    {"urlvisitedidx", "urlvisited", {"url"}},
    {"newstaburl", "newstab", {"url"}},
    {"newstabtitle", "newstab", {"title"}},
    {"newstabbt", "newstab", {"bt"}},
    {"newstabkeytype", "newstab", {"keyword", "newstype", "dtime"}},
    {"newstabkeyid", "newstab", {"keyword", "newstype", "id"}},
    {"newstabkeynewest", "newstab", {"keyword", "id", "newstype"}},
    {"newstabdtime", "newstab", {"dtime"}},
    {"newstabkeydtime", "newstab", {"keyword", "dtime", "newstype"}},
    {"newstabunread", "newstab", {"newstype"}},
    {"newstabkindday", "newstab", {"newstype", "dtime", "userdefine"}},
    {"blogstabdtime", "blogstab", {"dtime"}},
    {"blogstabunread", "blogstab", {"zt", "dtime", "keyid"}},
    {"newstabunreadkind", "newstab", {"zt", "newstype", "dtime", "keyword"}},
    {"blogstabdtimekey", "blogstab", {"dtime", "id", "keyid"}},
    {"blogstabkeydtime", "blogstab", {"keyid", "dtime"}},
    {"blogstabtitle", "blogstab", {"title"}},
    {"keystringskeyword", "keystrings", {"keyword"}},
    {"keystringsclsid", "keystrings", {"clsid"}},
    {"websourcewebsite", "websource", {"website"}},
};

Names IndexColumns(Database& db, const std::string& index) {
  auto statement = db.Prepare("SELECT name FROM pragma_index_info(?) ORDER BY seqno");
  statement.Bind(1, index);
  Names names;
  while (statement.Step())
    names.push_back(Lower(statement.Text(0)));
  return names;
}

TEST_F(UpgradeTest, OldestFileReachesTheCurrentLayout) {
  auto db = Upgraded();
  for (const auto& object : kFinalLayout) {
    SCOPED_TRACE(object.name);
    // The name is matched with COLLATE NOCASE, so a mixed-case entry such as OrderTop is found
    // whatever case the upgrade used.
    EXPECT_EQ(Lower(db->QueryText("SELECT type FROM sqlite_master WHERE name=? COLLATE NOCASE", object.name)),
              object.type);
    EXPECT_EQ(Columns(*db, object.name), object.columns);
  }
  for (const auto& index : kIndexes) {
    SCOPED_TRACE(index.name);
    // Only the table name is lowercased on both sides; the index name itself must match exactly.
    EXPECT_EQ(
        Lower(db->QueryText("SELECT tbl_name FROM sqlite_master WHERE type='index' AND name=?", index.name)),
        Lower(index.table));
    EXPECT_EQ(IndexColumns(*db, index.name), index.columns);
  }
  // The unread index only holds rows still unread.
  EXPECT_EQ(db->QueryInt("SELECT partial FROM pragma_index_list('newstab') WHERE name='newstabunread'"), 1);
  EXPECT_EQ(db->QueryInt("SELECT partial FROM pragma_index_list('newstab') WHERE name='newstabunreadkind'"),
            1);
  EXPECT_EQ(db->QueryInt("SELECT partial FROM pragma_index_list('blogstab') WHERE name='blogstabunread'"), 1);
}

// Declared type decides affinity, so an INTEGER column stores numeric text as a number while a
// TEXT column keeps it as text.
TEST_F(UpgradeTest, NewColumnsTakeTheAffinityOfTheirKind) {
  auto db = Upgraded();
  struct Case {
    const char* table;
    const char* column;
    const char* type;
  };
  const Case cases[] = {
      {"newstab", "bt", "TEXT"},           {"newstab", "userdefine", "INTEGER"},
      {"keystrings", "cjdt1", "TEXT"},     {"sysset", "bprox", "INTEGER"},
      {"sysset", "days", "INTEGER"},       {"websource", "idepth", "INTEGER"},
      {"OrderPage", "isvalid", "INTEGER"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.table) + "." + c.column);
    EXPECT_EQ(db->QueryText("SELECT type FROM pragma_table_info(?) WHERE name=?", c.table, c.column), c.type);
  }
}

TEST_F(UpgradeTest, SecondRunChangesNothing) {
  {
    auto db = Upgraded();
    // Rows are added before the second run so that any step which fills or rewrites existing rows
    // has something it could touch.
    db->Execute("INSERT INTO clstab(cls) VALUES('财经')");
    db->Execute("INSERT INTO keystrings(keyword, clsid, isvalid, source) VALUES('股票', 1, 1, '全部')");
    db->Execute("INSERT INTO newstab(keyword, title, bt, url, newstype) VALUES('股票', 't', 't', "
                "'http://a/', '新闻')");
  }
  // A new connection opens after the inner block has closed the old one, so sqlite3_total_changes
  // counts only what this connection does.
  auto db = Open();
  const std::string schemaBefore = SchemaDump(*db);
  const std::string dataBefore = DataDump(*db);
  const auto versionBefore = db->QueryInt("PRAGMA schema_version");
  // total_changes counts every row touched by INSERT, UPDATE or DELETE, even an UPDATE storing the
  // same value, which the dumps cannot show. schema_version rises on any schema change, including
  // dropping and re-creating an identical view.
  const auto changesBefore = sqlite3_total_changes(db->handle());

  std::string error;
  EXPECT_TRUE(UpgradeDatabase(*db, &error)) << error;

  EXPECT_EQ(sqlite3_total_changes(db->handle()), changesBefore);
  EXPECT_EQ(db->QueryInt("PRAGMA schema_version"), versionBefore);
  EXPECT_EQ(SchemaDump(*db), schemaBefore);
  EXPECT_EQ(DataDump(*db), dataBefore);
}

TEST_F(UpgradeTest, ExistingSettingsRowReceivesTheUpgradeValues) {
  auto db = Upgraded();
  ASSERT_EQ(db->QueryInt("SELECT count(*) FROM sysset"), 1);
  struct Case {
    const char* column;
    const char* value; // nullptr: left empty
  };
  const Case cases[] = {
      {"autorefreshtime", "180"}, // from the delivered row, untouched
      {"bprox", "0"},
      {"proxip", ""},
      {"explorer", nullptr},
      {"proxport", "80"},
      {"newstyle", nullptr},
      {"bk0", nullptr},
      {"st0", nullptr},
      {"bheight", nullptr},
      {"news", "1"},
      {"OrderCjfs", "极速采集"},
      {"multiKey", "只采集一次"},
      {"blog", "1"},
      {"bbs", "1"},
      {"tieba", "1"},
      {"weibo", "1"},
      {"days", "15"},
      {"pageopenstyle", "系统内部"},
      {"bClassbyKey", "1"},
      {"showweb", "1"},
      {"mainleft", "0"},
      {"maintop", "0"},
      {"mainwidth", "0"},
      {"mainheight", "0"},
      {"p5height", "0"},
      {"p2width", "0"},
      {"showstock", "1"},
      {"newsnum", "10"},
      {"bbbsStyle", "0"},
      {"crawlgap", "10"},
      {"robotstxt", "1"},
  };
  // The assert above guarantees exactly one row, so the first Step reads it.
  auto row = db->Prepare("SELECT * FROM sysset");
  ASSERT_TRUE(row.Step());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    // Values are compared as text, so an integer 0 must read back as "0". An empty string is
    // distinct from NULL: proxip must hold '' while explorer stays NULL.
    if (c.value) {
      EXPECT_FALSE(row.IsNull(c.column));
      EXPECT_EQ(row.Text(c.column), c.value);
    } else {
      EXPECT_TRUE(row.IsNull(c.column));
    }
  }
}

TEST_F(UpgradeTest, TickTableAndFavouriteFolderHoldOneRowEach) {
  auto db = Upgraded();
  std::string error;
  // Upgraded has already run once; this second run checks that the seeding steps insert their row
  // only when it is absent.
  ASSERT_TRUE(UpgradeDatabase(*db, &error)) << error;
  EXPECT_EQ(db->QueryInt("SELECT count(*) FROM seltab"), 1);
  EXPECT_EQ(db->QueryInt("SELECT count(*) FROM seltab WHERE chk=0"), 1);
  EXPECT_EQ(db->QueryInt("SELECT count(*) FROM favorCls"), 1);
  EXPECT_EQ(db->QueryText("SELECT clsname FROM favorCls"), "默认分类");
}

TEST_F(UpgradeTest, RowsOfOlderEditionsReceiveTheirValuesInOneRun) {
  {
    auto db = Open();
    // These rows are written in the oldest layout, before the columns the upgrade fills exist.
    db->Execute("INSERT INTO clstab(cls) VALUES('财经'), ('体育')");
    db->Execute("INSERT INTO keystrings(keyword, clsid) VALUES('股票', 1), ('足球', 2)");
    db->Execute("INSERT INTO newstab(keyword, title, url) VALUES('股票', '一', 'http://a/1'), "
                "('足球', '二', 'http://a/2')");
  }
  auto db = Upgraded();
  EXPECT_EQ(db->QueryInt("SELECT count(*) FROM newstab WHERE newstype='新闻'"), 2);
  EXPECT_EQ(db->QueryInt("SELECT count(*) FROM newstab WHERE userdefine=0"), 2);
  EXPECT_EQ(db->QueryInt("SELECT count(*) FROM newstab WHERE bt IS NULL"), 2);
  EXPECT_EQ(db->QueryInt("SELECT count(*) FROM keystrings WHERE isvalid=1 AND source='全部'"), 2);
  // iord is seeded from clsid, so the two categories get 1 and 2.
  EXPECT_EQ(db->QueryInt("SELECT count(*) FROM clstab WHERE iord=clsid"), 2);
  EXPECT_EQ(Columns(*db, "clsnewstab"), LayoutOf("clsnewstab"));
  // '二' has keyword '足球', whose keystrings row points to clsid 2, which is '体育'. This proves the
  // rebuilt view joins items to categories through keywords.
  EXPECT_EQ(db->QueryText("SELECT cls FROM clsnewstab WHERE title='二' AND newstype='新闻'"), "体育");
  // The item counters start from the rows already there.
  EXPECT_EQ(db->QueryInt("SELECT nonweibo FROM newstabcount"), 2);
  // Both rows were filled with newstype '新闻', so both count toward nonweibo: 2 and 0.
  EXPECT_EQ(db->QueryInt("SELECT weibo FROM newstabweibocount"), 0);
}

TEST_F(UpgradeTest, FileLackingOnlyTheShortTitleGetsOnlyThatAndTheCurrentView) {
  {
    // A file of the edition just before: everything but newstab.bt (and the
    // text index over it, which came later).
    auto db = Upgraded();
    // The full-text objects are dropped along with bt so that the file matches the earlier
    // edition, which had neither.
    db->ExecuteScript(
        "DROP TABLE newstabfts; DROP TABLE newstabftspending; DROP TRIGGER newstabfts_insert; "
        "DROP TRIGGER newstabfts_delete; "
        "DROP TRIGGER newstabfts_update; DROP TRIGGER newstabfts_updated; DROP VIEW newstabftstext;"
        "DROP VIEW clsnewstab; DROP INDEX newstabbt; ALTER TABLE newstab DROP COLUMN bt;"
        "CREATE VIEW clsnewstab AS SELECT clstab.cls, keystrings.keyword, newstab.userdefine, "
        "newstab.title, newstab.id, newstab.dtime, newstab.nrzy, newstab.url, newstab.source, "
        "newstab.cjdate, newstab.nr, newstab.zt, clstab.clsid, newstab.newstype FROM (keystrings "
        "INNER JOIN clstab ON keystrings.clsid = clstab.clsid) INNER JOIN newstab ON "
        "keystrings.keyword = newstab.keyword;");
    // Settings get non-default values, so a step that re-seeded sysset would show.
    db->Execute("UPDATE sysset SET days=30, bbbsStyle=1");
    // '论坛' differs from the '新闻' fill, so re-running the newstype step would overwrite it.
    db->Execute("INSERT INTO newstab(keyword, title, newstype) VALUES('k', 't', '论坛')");
  }
  auto db = Open();
  ASSERT_FALSE(db->HasColumn("newstab", "bt"));
  // Lists every schema entry except those this upgrade may add or rebuild, with its full SQL, so
  // any change to another object's definition fails the comparison.
  auto othersOf = [](Database& d) {
    auto statement = d.Prepare("SELECT type, name, sql FROM sqlite_master "
                               "WHERE name NOT IN ('newstab', 'clsnewstab', 'newstabbt') "
                               "AND name NOT LIKE 'newstabfts%' ORDER BY name");
    std::string text;
    while (statement.Step())
      text += statement.Text(0) + " " + statement.Text(1) + ": " + statement.Text(2) + "\n";
    return text;
  };
  const std::string othersBefore = othersOf(*db);
  const std::string dataBefore = DataDump(*db);

  std::string error;
  ASSERT_TRUE(UpgradeDatabase(*db, &error)) << error;

  EXPECT_EQ(othersOf(*db), othersBefore);
  EXPECT_EQ(Columns(*db, "newstab"), LayoutOf("newstab"));
  EXPECT_EQ(Columns(*db, "clsnewstab"), LayoutOf("clsnewstab"));
  // No value was reset: the only change to the rows is the new empty column.
  EXPECT_EQ(db->QueryInt("SELECT days FROM sysset"), 30);
  EXPECT_EQ(db->QueryInt("SELECT bbbsStyle FROM sysset"), 1);
  EXPECT_EQ(db->QueryText("SELECT newstype FROM newstab WHERE title='t'"), "论坛");
  // Removing what the upgrade added returns the file to the layout dataBefore was taken from, so
  // the dump comparison checks every remaining value.
  db->ExecuteScript(
      "DROP TABLE newstabfts; DROP TABLE newstabftspending; DROP TRIGGER newstabfts_insert; "
      "DROP TRIGGER newstabfts_delete; "
      "DROP TRIGGER newstabfts_update; DROP TRIGGER newstabfts_updated; DROP VIEW newstabftstext;"
      "DROP VIEW clsnewstab; DROP INDEX newstabbt; ALTER TABLE newstab DROP COLUMN bt;");
  EXPECT_EQ(DataDump(*db), dataBefore);
}

TEST_F(UpgradeTest, FileLackingSubscribedPagesButHoldingTheirIndexGetsTheViews) {
  // The temporary connection adds the blog url index before any upgrade, so the file holds that
  // index while the subscription tables are still missing.
  Open()->ExecuteScript("CREATE INDEX blogstaburl ON blogstab(url)");
  auto db = Upgraded();
  EXPECT_EQ(Columns(*db, "vworderpage"), LayoutOf("vworderpage"));
  EXPECT_EQ(Columns(*db, "vworder"), LayoutOf("vworder"));

  // A top, a page under topid 1 and a blog row on that site; vworder must carry the top's name
  // onto the blog item.
  db->Execute("INSERT INTO OrderTop(TopName, iord) VALUES('博客', 1)");
  db->Execute("INSERT INTO OrderPage(webname, website, topid, isvalid) VALUES('站', 'http://s/', 1, 1)");
  db->Execute("INSERT INTO blogstab(keyid, title, url) VALUES(1, '文章', 'http://s/1')");
  EXPECT_EQ(db->QueryText("SELECT topname FROM vworder WHERE title='文章'"), "博客");
}

TEST_F(UpgradeTest, ColumnAndTableNamesAreTestedWithoutLetterCase) {
  {
    auto db = Open();
    // Every preset value differs from what the upgrade would write (BProx 1, IORD 7, a SELTAB row
    // with chk 1), so a step that ran anyway would change it.
    db->ExecuteScript("ALTER TABLE clstab ADD COLUMN IORD INTEGER;"
                      "ALTER TABLE sysset ADD COLUMN BProx INTEGER;"
                      "UPDATE sysset SET BProx=1;"
                      "ALTER TABLE newstab ADD COLUMN NewsType TEXT COLLATE NOCASE;"
                      "ALTER TABLE keystrings ADD COLUMN ISVALID INTEGER;"
                      "CREATE TABLE SELTAB(chk INTEGER);"
                      "INSERT INTO SELTAB(chk) VALUES(1);"
                      "INSERT INTO clstab(cls, IORD) VALUES('x', 7);");
  }
  // A case-sensitive test would try to add the columns again and fail as duplicates.
  auto db = Upgraded();
  struct Case {
    const char* table;
    const char* column;
  };
  const Case cases[] = {
      {"clstab", "iord"}, {"sysset", "bprox"}, {"newstab", "newstype"}, {"keystrings", "isvalid"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    const auto columns = Columns(*db, c.table);
    // Exactly one match means the step neither added the column again nor left it under an
    // unexpected name.
    EXPECT_EQ(std::count(columns.begin(), columns.end(), c.column), 1);
  }
  // Steps whose column was present did not run, so their values stand.
  EXPECT_EQ(db->QueryInt("SELECT IORD FROM clstab"), 7);
  EXPECT_EQ(db->QueryInt("SELECT bprox FROM sysset"), 1);
  EXPECT_EQ(db->QueryInt("SELECT count(*) FROM seltab"), 1);
  EXPECT_EQ(db->QueryInt("SELECT chk FROM seltab"), 1);
  EXPECT_EQ(Columns(*db, "clsnewstab"), LayoutOf("clsnewstab"));
}

TEST_F(UpgradeTest, ItemWhoseKeywordIsDeletedLeavesTheCategoryView) {
  auto db = Upgraded();
  db->Execute("INSERT INTO clstab(cls) VALUES('财经')");
  db->Execute("INSERT INTO keystrings(keyword, clsid) VALUES('股票', 1), ('基金', 1)");
  db->Execute("INSERT INTO newstab(keyword, title) VALUES('股票', 'a'), ('基金', 'b')");
  // Both items are visible through their keyword rows, which belong to category 1.
  ASSERT_EQ(db->QueryInt("SELECT count(*) FROM clsnewstab"), 2);

  db->Execute("DELETE FROM keystrings WHERE keyword=?", "股票");
  // Deleting a keyword hides its items from the view but leaves them in newstab.
  EXPECT_EQ(db->QueryInt("SELECT count(*) FROM clsnewstab"), 1);
  EXPECT_EQ(db->QueryText("SELECT title FROM clsnewstab"), "b");
  EXPECT_EQ(db->QueryInt("SELECT count(*) FROM newstab"), 2);

  db->Execute("DELETE FROM clstab");
  // With no category left, no item has a category row to join to.
  EXPECT_EQ(db->QueryInt("SELECT count(*) FROM clsnewstab"), 0);
}

TEST_F(UpgradeTest, TextComparesWithoutAsciiCase) {
  auto db = Upgraded();
  db->Execute("INSERT INTO clstab(cls) VALUES('Tech')");
  db->Execute("INSERT INTO keystrings(keyword, clsid) VALUES('ABC', 1)");
  db->Execute(
      "INSERT INTO newstab(keyword, title, url, newstype) VALUES('abc', 'Hello World', 'HTTP://X/', '新闻')");
  db->Execute("INSERT INTO websource(webname, website) VALUES('Sina', 'http://sina.com/')");
  db->Execute("INSERT INTO favorCls(clsname) VALUES('Work')");
  struct Case {
    const char* sql;
    const char* parameter;
  };
  const Case cases[] = {
      {"SELECT count(*) FROM newstab WHERE keyword=?", "ABC"},
      {"SELECT count(*) FROM newstab WHERE url=?", "http://x/"},
      {"SELECT count(*) FROM newstab WHERE title LIKE ?", "%hello%"},
      {"SELECT count(*) FROM newstab WHERE keyword IN (SELECT keyword FROM keystrings WHERE keyword=?)",
       "abc"},
      {"SELECT count(*) FROM clsnewstab WHERE keyword=?", "abc"},
      {"SELECT count(*) FROM clsnewstab WHERE cls=?", "TECH"},
      {"SELECT count(*) FROM websource WHERE webname=?", "SINA"},
      {"SELECT count(*) FROM favorCls WHERE clsname=?", "work"},
      {"SELECT count(*) FROM keystrings WHERE keyword=?", "abc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    // Each lookup spells the stored text in a different ASCII case and must still find exactly one
    // row.
    EXPECT_EQ(db->QueryInt(c.sql, c.parameter), 1);
  }
}

TEST_F(UpgradeTest, MissingBaseTableFailsWithTheEngineText) {
  for (const char* table : {"clstab", "sysset", "newstab", "keystrings", "blogstab"}) {
    SCOPED_TRACE(table);
    // Each pass gets a fresh folder and a fresh delivered file, so exactly one base table is
    // missing per run.
    TempDir dir;
    const std::string path = dir.File("news.mdb");
    CreateDeliveredDatabase(path);
    Database db(path);
    // The table name comes from the list above, not from outside.
    db.ExecuteScript(std::string("DROP TABLE ") + table);
    std::string error;
    EXPECT_FALSE(UpgradeDatabase(db, &error));
    // The message must name the dropped table, so the caller can tell which object is absent.
    EXPECT_NE(error.find(table), std::string::npos) << error;
  }
}

TEST_F(UpgradeTest, FailedRunKeepsItsWorkAndTheNextRunResumes) {
  auto db = Open();
  // Dropping keystrings makes the keyword step fail partway through the run.
  db->ExecuteScript("DROP TABLE keystrings");
  std::string error;
  ASSERT_FALSE(UpgradeDatabase(*db, &error));
  // Steps before the keywords are done and stay done.
  EXPECT_TRUE(db->HasColumn("clstab", "iord"));
  EXPECT_TRUE(db->HasColumn("newstab", "bt"));
  EXPECT_TRUE(db->HasTableOrView("favorPage"));
  // No index on keystrings was created, so the failing step left nothing half-made behind.
  EXPECT_EQ(db->QueryInt("SELECT count(*) FROM sqlite_master WHERE name='keystringsclsid'"), 0);

  // Re-creating the table with only its oldest columns makes the next run add the rest of
  // keystrings and finish the later steps, including the views.
  db->ExecuteScript(
      "CREATE TABLE keystrings (id INTEGER PRIMARY KEY AUTOINCREMENT, keyword TEXT COLLATE NOCASE, "
      "clsid INTEGER)");
  EXPECT_TRUE(UpgradeDatabase(*db, &error)) << error;
  EXPECT_EQ(Columns(*db, "keystrings"), LayoutOf("keystrings"));
  EXPECT_EQ(Columns(*db, "vworderpage"), LayoutOf("vworderpage"));
}

TEST_F(UpgradeTest, ReadOnlyConnectionFailsWithTheEngineText) {
  auto db = Open();
  // query_only makes every write fail with SQLite's read-only error, whose message contains
  // "readonly".
  db->ExecuteScript("PRAGMA query_only=1");
  std::string error;
  EXPECT_FALSE(UpgradeDatabase(*db, &error));
  EXPECT_NE(error.find("readonly"), std::string::npos) << error;
  db->ExecuteScript("PRAGMA query_only=0");
  // Writes are allowed again only to inspect the file: websource, an early addition, is still
  // absent, so nothing from the failed run was stored.
  EXPECT_FALSE(db->HasTableOrView("websource"));
}

TEST_F(UpgradeTest, ErrorTextIsOptional) {
  auto db = Open();
  db->ExecuteScript("DROP TABLE sysset");
  // Without an error argument, the failure is reported only through the return value.
  EXPECT_FALSE(UpgradeDatabase(*db));
}

} // namespace
} // namespace lanshan::store::testing

#include "core/store/upgrade.h"

#include "core/store/text_index.h"

#include <algorithm>
#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lanshan::store {

namespace {

// Column types of the upgrade's DDL: nvarchar/text -> TEXT COLLATE NOCASE (text
// compares without ASCII case, as the original engine did), int -> INTEGER,
// bit -> INTEGER DEFAULT 0 (a yes/no field is never empty, it reads false),
// datetime -> TEXT "yyyy-mm-dd hh:mm:ss", identity key -> AUTOINCREMENT key.

struct AddedColumn {
  std::string_view name;
  std::string_view add;
  std::string_view fill; // value given to the rows already there; empty: none
};

constexpr AddedColumn kSyssetColumns[] = {
    {"bprox", "ALTER TABLE sysset ADD COLUMN bprox INTEGER DEFAULT 0", "UPDATE sysset SET bprox=0"},
    {"proxip", "ALTER TABLE sysset ADD COLUMN proxip TEXT COLLATE NOCASE", "UPDATE sysset SET proxip=''"},
    {"explorer", "ALTER TABLE sysset ADD COLUMN explorer TEXT COLLATE NOCASE", ""},
    {"proxport", "ALTER TABLE sysset ADD COLUMN proxport INTEGER", "UPDATE sysset SET proxport=80"},
    {"newstyle", "ALTER TABLE sysset ADD COLUMN newstyle TEXT COLLATE NOCASE", ""},
    {"bk0", "ALTER TABLE sysset ADD COLUMN bk0 TEXT COLLATE NOCASE", ""},
    {"bk1", "ALTER TABLE sysset ADD COLUMN bk1 TEXT COLLATE NOCASE", ""},
    {"bk2", "ALTER TABLE sysset ADD COLUMN bk2 TEXT COLLATE NOCASE", ""},
    {"st0", "ALTER TABLE sysset ADD COLUMN st0 INTEGER", ""},
    {"st1", "ALTER TABLE sysset ADD COLUMN st1 INTEGER", ""},
    {"bleft", "ALTER TABLE sysset ADD COLUMN bleft INTEGER", ""},
    {"btop", "ALTER TABLE sysset ADD COLUMN btop INTEGER", ""},
    {"bwidth", "ALTER TABLE sysset ADD COLUMN bwidth INTEGER", ""},
    {"bheight", "ALTER TABLE sysset ADD COLUMN bheight INTEGER", ""},
    {"news", "ALTER TABLE sysset ADD COLUMN news INTEGER DEFAULT 0", "UPDATE sysset SET news=1"},
    {"OrderCjfs", "ALTER TABLE sysset ADD COLUMN OrderCjfs TEXT COLLATE NOCASE",
     "UPDATE sysset SET OrderCjfs='极速采集'"},
    {"multiKey", "ALTER TABLE sysset ADD COLUMN multiKey TEXT COLLATE NOCASE",
     "UPDATE sysset SET multiKey='只采集一次'"},
    {"blog", "ALTER TABLE sysset ADD COLUMN blog INTEGER DEFAULT 0", "UPDATE sysset SET blog=1"},
    {"bbs", "ALTER TABLE sysset ADD COLUMN bbs INTEGER DEFAULT 0", "UPDATE sysset SET bbs=1"},
    {"tieba", "ALTER TABLE sysset ADD COLUMN tieba INTEGER DEFAULT 0", "UPDATE sysset SET tieba=1"},
    {"weibo", "ALTER TABLE sysset ADD COLUMN weibo INTEGER DEFAULT 0", "UPDATE sysset SET weibo=1"},
    {"days", "ALTER TABLE sysset ADD COLUMN days INTEGER", "UPDATE sysset SET days=15"},
    {"pageopenstyle", "ALTER TABLE sysset ADD COLUMN pageopenstyle TEXT COLLATE NOCASE",
     "UPDATE sysset SET pageopenstyle='系统内部'"},
    {"bClassbyKey", "ALTER TABLE sysset ADD COLUMN bClassbyKey INTEGER DEFAULT 0",
     "UPDATE sysset SET bClassbyKey=1"},
    {"showweb", "ALTER TABLE sysset ADD COLUMN showweb INTEGER DEFAULT 0", "UPDATE sysset SET showweb=1"},
    {"mainleft", "ALTER TABLE sysset ADD COLUMN mainleft INTEGER", "UPDATE sysset SET mainleft=0"},
    {"maintop", "ALTER TABLE sysset ADD COLUMN maintop INTEGER", "UPDATE sysset SET maintop=0"},
    {"mainwidth", "ALTER TABLE sysset ADD COLUMN mainwidth INTEGER", "UPDATE sysset SET mainwidth=0"},
    {"mainheight", "ALTER TABLE sysset ADD COLUMN mainheight INTEGER", "UPDATE sysset SET mainheight=0"},
    {"p5height", "ALTER TABLE sysset ADD COLUMN p5height INTEGER", "UPDATE sysset SET p5height=0"},
    {"p2width", "ALTER TABLE sysset ADD COLUMN p2width INTEGER", "UPDATE sysset SET p2width=0"},
    {"showstock", "ALTER TABLE sysset ADD COLUMN showstock INTEGER DEFAULT 0",
     "UPDATE sysset SET showstock=1"},
    {"newsnum", "ALTER TABLE sysset ADD COLUMN newsnum INTEGER", "UPDATE sysset SET newsnum=10"},
    {"bbbsStyle", "ALTER TABLE sysset ADD COLUMN bbbsStyle INTEGER DEFAULT 0",
     "UPDATE sysset SET bbbsStyle=0"},
};

// clsnewstab as each newstab column arrives; the last one is the current layout.
constexpr std::string_view kClsNewsWithNewstype =
    "CREATE VIEW clsnewstab AS SELECT clstab.cls, keystrings.keyword, newstab.title, newstab.ID, "
    "newstab.dtime, newstab.nrzy, newstab.url, newstab.source, newstab.cjdate, newstab.nr, newstab.zt, "
    "clstab.clsid, newstab.newstype "
    "FROM (keystrings INNER JOIN clstab ON keystrings.clsid = clstab.clsid) "
    "INNER JOIN newstab ON keystrings.keyword = newstab.keyword";

constexpr std::string_view kClsNewsWithUserdefine =
    "CREATE VIEW clsnewstab AS SELECT clstab.cls, keystrings.keyword, newstab.userdefine, newstab.title, "
    "newstab.ID, newstab.dtime, newstab.nrzy, newstab.url, newstab.source, newstab.cjdate, newstab.nr, "
    "newstab.zt, clstab.clsid, newstab.newstype "
    "FROM (keystrings INNER JOIN clstab ON keystrings.clsid = clstab.clsid) "
    "INNER JOIN newstab ON keystrings.keyword = newstab.keyword";

constexpr std::string_view kClsNewsFinal =
    "CREATE VIEW clsnewstab AS SELECT clstab.cls, keystrings.keyword, newstab.userdefine, newstab.title, "
    "newstab.bt, newstab.ID, newstab.dtime, newstab.nrzy, newstab.url, newstab.source, newstab.cjdate, "
    "newstab.nr, newstab.zt, clstab.clsid, newstab.newstype "
    "FROM (keystrings INNER JOIN clstab ON keystrings.clsid = clstab.clsid) "
    "INNER JOIN newstab ON keystrings.keyword = newstab.keyword";

constexpr std::string_view kOrderPageFirst =
    "CREATE VIEW vworderpage AS SELECT seltab.chk, OrderPage.id, orderpage.webname, orderpage.website, "
    "OrderTop.topname FROM seltab, OrderPage, OrderTop WHERE OrderTop.id = Orderpage.topid";

constexpr std::string_view kOrderPageFinal =
    "CREATE VIEW vworderpage AS SELECT seltab.chk, OrderPage.id, orderpage.webname, orderpage.website, "
    "orderpage.cjdt, OrderTop.topname FROM seltab, OrderPage, OrderTop WHERE OrderTop.id = Orderpage.topid";

constexpr std::string_view kOrderItems =
    "CREATE VIEW vworder AS SELECT blogstab.title, blogstab.id, blogstab.dtime, blogstab.nrzy, blogstab.url, "
    "blogstab.source, blogstab.zt, vworderpage.webname, vworderpage.website, vworderpage.topname "
    "FROM blogstab INNER JOIN vworderpage ON blogstab.keyid = vworderpage.id";

constexpr std::string_view kFavourites =
    "CREATE VIEW clsfavorpage AS SELECT favorPage.id, favorCls.clsname, favorPage.clsid, "
    "favorPage.pagetitle, "
    "favorPage.pageurl FROM favorCls INNER JOIN favorPage ON favorCls.id = favorPage.clsid";

// Not part of any older edition: what the collectors' duplicate tests, the
// category pages and the unread counter look up all the time.
constexpr std::string_view kIndexes[] = {
    "CREATE INDEX IF NOT EXISTS newstaburl ON newstab(url)",
    "CREATE INDEX IF NOT EXISTS newstabtitle ON newstab(title)",
    "CREATE INDEX IF NOT EXISTS newstabbt ON newstab(bt)",
    "CREATE INDEX IF NOT EXISTS newstabkeytype ON newstab(keyword, newstype, dtime)",
    "CREATE INDEX IF NOT EXISTS newstabkeyid ON newstab(keyword, newstype, id)",
    // A keyword's newest rows of several kinds (newstype<>...) in id order,
    // without sorting all of the keyword's rows first.
    "CREATE INDEX IF NOT EXISTS newstabkeynewest ON newstab(keyword, id, newstype)",
    "CREATE INDEX IF NOT EXISTS newstabdtime ON newstab(dtime)",
    // One keyword's days, for its chart and its items of a day: a range of
    // dtime right after the keyword, instead of all of the keyword's rows.
    "CREATE INDEX IF NOT EXISTS newstabkeydtime ON newstab(keyword, dtime, newstype)",
    "CREATE INDEX IF NOT EXISTS newstabunread ON newstab(newstype) WHERE zt=0",
    // The clear-data batches: one kind's rows before a day, the origin flag
    // read from the index, so a batch never walks the other kinds' rows.
    "CREATE INDEX IF NOT EXISTS newstabkindday ON newstab(newstype, dtime, userdefine)",
    "CREATE INDEX IF NOT EXISTS blogstabdtime ON blogstab(dtime)",
    // The unread items, few among many, with what the unread counter and the
    // reminder list ask of them: they never walk the read items, nor the
    // table's rows.
    "CREATE INDEX IF NOT EXISTS blogstabunread ON blogstab(zt, dtime, keyid) WHERE zt=0",
    "CREATE INDEX IF NOT EXISTS newstabunreadkind ON newstab(zt, newstype, dtime, keyword) WHERE zt=0",
    // The subscription list in page order with each row's page at hand, so
    // skipped rows of a later page are never read; and one page's items.
    "CREATE INDEX IF NOT EXISTS blogstabdtimekey ON blogstab(dtime, id, keyid)",
    "CREATE INDEX IF NOT EXISTS blogstabkeydtime ON blogstab(keyid, dtime)",
    // The subscription crawler's duplicate test asks for a title or an address.
    "CREATE INDEX IF NOT EXISTS blogstabtitle ON blogstab(title)",
    "CREATE INDEX IF NOT EXISTS keystringskeyword ON keystrings(keyword)",
    "CREATE INDEX IF NOT EXISTS keystringsclsid ON keystrings(clsid)",
    // The workbook import's address test, once per row.
    "CREATE INDEX IF NOT EXISTS websourcewebsite ON websource(website)",
};

// An exact count of the non-microblog items for the portal's count line, kept
// by triggers so that line costs the same at any table size. A NULL kind is
// not counted, just as "newstype<>'微博'" would not count it.
constexpr std::string_view kItemCounter =
    "CREATE TABLE newstabcount(id INTEGER PRIMARY KEY CHECK(id=1), nonweibo INTEGER NOT NULL);"
    "CREATE TRIGGER newstabcount_insert AFTER INSERT ON newstab "
    "WHEN new.newstype<>'微博' BEGIN UPDATE newstabcount SET nonweibo=nonweibo+1; END;"
    "CREATE TRIGGER newstabcount_delete AFTER DELETE ON newstab "
    "WHEN old.newstype<>'微博' BEGIN UPDATE newstabcount SET nonweibo=nonweibo-1; END;"
    "CREATE TRIGGER newstabcount_update AFTER UPDATE OF newstype ON newstab "
    "BEGIN UPDATE newstabcount SET nonweibo=nonweibo+coalesce(new.newstype<>'微博',0)"
    "-coalesce(old.newstype<>'微博',0); END;"
    "INSERT INTO newstabcount(id, nonweibo) SELECT 1, count(1) FROM newstab WHERE newstype<>'微博';";

// The same for the count lines of the microblog portal and of the
// subscription pages: microblogs in all, and subscription items per
// subscribed page (keyid), so a page's count is a sum over the subscribed
// pages. Rows whose keyid is no integer belong to no subscribed page.
constexpr std::string_view kFeedCounters =
    "CREATE TABLE newstabweibocount(id INTEGER PRIMARY KEY CHECK(id=1), weibo INTEGER NOT NULL);"
    "CREATE TRIGGER newstabweibocount_insert AFTER INSERT ON newstab "
    "WHEN new.newstype='微博' BEGIN UPDATE newstabweibocount SET weibo=weibo+1; END;"
    "CREATE TRIGGER newstabweibocount_delete AFTER DELETE ON newstab "
    "WHEN old.newstype='微博' BEGIN UPDATE newstabweibocount SET weibo=weibo-1; END;"
    "CREATE TRIGGER newstabweibocount_update AFTER UPDATE OF newstype ON newstab "
    "BEGIN UPDATE newstabweibocount SET weibo=weibo+coalesce(new.newstype='微博',0)"
    "-coalesce(old.newstype='微博',0); END;"
    "INSERT INTO newstabweibocount(id, weibo) SELECT 1, count(1) FROM newstab WHERE newstype='微博';"
    "CREATE TABLE blogstabcount(keyid INTEGER PRIMARY KEY, items INTEGER NOT NULL);"
    "CREATE TRIGGER blogstabcount_insert AFTER INSERT ON blogstab WHEN typeof(new.keyid)='integer' "
    "BEGIN INSERT OR IGNORE INTO blogstabcount(keyid, items) VALUES(new.keyid, 0);"
    " UPDATE blogstabcount SET items=items+1 WHERE keyid=new.keyid; END;"
    "CREATE TRIGGER blogstabcount_delete AFTER DELETE ON blogstab WHEN typeof(old.keyid)='integer' "
    "BEGIN UPDATE blogstabcount SET items=items-1 WHERE keyid=old.keyid; END;"
    "CREATE TRIGGER blogstabcount_update_old AFTER UPDATE OF keyid ON blogstab "
    "WHEN typeof(old.keyid)='integer' BEGIN UPDATE blogstabcount SET items=items-1 WHERE keyid=old.keyid; "
    "END;"
    "CREATE TRIGGER blogstabcount_update_new AFTER UPDATE OF keyid ON blogstab "
    "WHEN typeof(new.keyid)='integer' BEGIN INSERT OR IGNORE INTO blogstabcount(keyid, items) "
    "VALUES(new.keyid, 0); UPDATE blogstabcount SET items=items+1 WHERE keyid=new.keyid; END;"
    "INSERT INTO blogstabcount(keyid, items) SELECT keyid, count(1) FROM blogstab "
    "WHERE typeof(keyid)='integer' GROUP BY keyid;";

// Items per keyword and kind, so a count over whole categories or the whole
// table (the forum layout's count line) is a sum over the catalogue instead
// of a walk over every item. Letter case is ignored as the views' joins do.
constexpr std::string_view kKindCounter =
    "CREATE TABLE newstabkindcount(keyword TEXT COLLATE NOCASE NOT NULL, newstype TEXT COLLATE NOCASE NOT "
    "NULL, "
    "items INTEGER NOT NULL, PRIMARY KEY(keyword, newstype));"
    "CREATE TRIGGER newstabkindcount_insert AFTER INSERT ON newstab "
    "WHEN new.keyword IS NOT NULL AND new.newstype IS NOT NULL "
    "BEGIN INSERT OR IGNORE INTO newstabkindcount(keyword, newstype, items) VALUES(new.keyword, "
    "new.newstype, 0);"
    " UPDATE newstabkindcount SET items=items+1 WHERE keyword=new.keyword AND newstype=new.newstype; END;"
    "CREATE TRIGGER newstabkindcount_delete AFTER DELETE ON newstab "
    "WHEN old.keyword IS NOT NULL AND old.newstype IS NOT NULL "
    "BEGIN UPDATE newstabkindcount SET items=items-1 WHERE keyword=old.keyword AND newstype=old.newstype; "
    "END;"
    "CREATE TRIGGER newstabkindcount_update_old AFTER UPDATE OF keyword, newstype ON newstab "
    "WHEN old.keyword IS NOT NULL AND old.newstype IS NOT NULL "
    "BEGIN UPDATE newstabkindcount SET items=items-1 WHERE keyword=old.keyword AND newstype=old.newstype; "
    "END;"
    "CREATE TRIGGER newstabkindcount_update_new AFTER UPDATE OF keyword, newstype ON newstab "
    "WHEN new.keyword IS NOT NULL AND new.newstype IS NOT NULL "
    "BEGIN INSERT OR IGNORE INTO newstabkindcount(keyword, newstype, items) VALUES(new.keyword, "
    "new.newstype, 0);"
    " UPDATE newstabkindcount SET items=items+1 WHERE keyword=new.keyword AND newstype=new.newstype; END;"
    "INSERT INTO newstabkindcount(keyword, newstype, items) SELECT keyword, newstype, count(1) FROM newstab "
    "WHERE keyword IS NOT NULL AND newstype IS NOT NULL GROUP BY keyword, newstype;";

// The names a script gives after `create` ("CREATE TRIGGER ").
std::vector<std::string> NamesAfter(std::string_view script, std::string_view create) {
  std::vector<std::string> names;
  for (std::size_t at = script.find(create); at != std::string_view::npos; at = script.find(create, at)) {
    at += create.size();
    const std::size_t end = std::min({script.find(' ', at), script.find('(', at), script.size()});
    names.emplace_back(script.substr(at, end - at));
  }
  return names;
}

std::vector<std::string> CreatedTriggers(std::string_view script) {
  return NamesAfter(script, "CREATE TRIGGER ");
}

std::vector<std::string> CreatedTables(std::string_view script) {
  return NamesAfter(script, "CREATE TABLE ");
}

bool Contains(const std::vector<std::string>& names, std::string_view name) {
  return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return EqualsNoCase(n, name); });
}

class Upgrader {
public:
  explicit Upgrader(Database& db) : db_(db) {}

  void Run() {
    Categories();
    Settings();
    NewsItems();
    NewTables();
    Keywords();
    AddDateColumn("OrderPage", "ALTER TABLE OrderPage ADD COLUMN cjdt TEXT");
    AddDateColumn("websource", "ALTER TABLE websource ADD COLUMN cjdt TEXT");
    SubscribedPagesView();
    PoliteCrawling();
    RobotsSwitch();
    for (const auto sql : kIndexes)
      Execute(sql);
    ItemCounter();
    FeedCounters();
    KindCounter();
    RestoreCounters();
    // The search panel's words are found through trigram indexes.
    CreateTextIndexes(db_);
    StampLayout();
  }

private:
  void Execute(std::string_view sql) { db_.ExecuteScript(sql); }

  // For the statements whose failure the upgrade expects and ignores.
  void ExecuteIgnoringFailure(std::string_view sql) {
    try {
      db_.ExecuteScript(sql);
    } catch (const DatabaseError&) {
    }
  }

  // Each addition commits as a whole, so a failure never leaves a column
  // without the value its existing rows should have received.
  template <class Body> void Atomically(Body body) {
    Transaction transaction(db_);
    body();
    transaction.Commit();
  }

  void Atomically(std::initializer_list<std::string_view> statements) {
    Atomically([&] {
      for (const auto sql : statements)
        Execute(sql);
    });
  }

  void Categories() {
    const auto columns = db_.ColumnNames("clstab");
    if (!Contains(columns, "iord"))
      Atomically({"ALTER TABLE clstab ADD COLUMN iord INTEGER", "UPDATE clstab SET iord=clsid"});
  }

  void Settings() {
    const auto columns = db_.ColumnNames("sysset");
    for (const auto& column : kSyssetColumns) {
      if (Contains(columns, column.name)) continue;
      Atomically([&] {
        Execute(column.add);
        if (!column.fill.empty()) Execute(column.fill);
      });
    }
  }

  // The website crawler heeds robots.txt unless the user turns it off.
  void RobotsSwitch() {
    if (Contains(db_.ColumnNames("sysset"), "robotstxt")) return;
    Atomically(
        {"ALTER TABLE sysset ADD COLUMN robotstxt INTEGER DEFAULT 1", "UPDATE sysset SET robotstxt=1"});
  }

  void RebuildItemsView(std::string_view definition) {
    ExecuteIgnoringFailure("DROP VIEW clsnewstab");
    Execute(definition);
  }

  void NewsItems() {
    const auto columns = db_.ColumnNames("newstab");
    if (!Contains(columns, "newstype")) {
      Atomically([&] {
        Execute("ALTER TABLE newstab ADD COLUMN newstype TEXT COLLATE NOCASE");
        Execute("UPDATE newstab SET newstype='新闻'");
        RebuildItemsView(kClsNewsWithNewstype);
      });
    }
    if (!Contains(columns, "userdefine")) {
      Atomically([&] {
        Execute("ALTER TABLE newstab ADD COLUMN userdefine INTEGER DEFAULT 0");
        RebuildItemsView(kClsNewsWithUserdefine);
      });
    }
    if (!Contains(columns, "bt")) {
      Atomically([&] {
        Execute("ALTER TABLE newstab ADD COLUMN bt TEXT COLLATE NOCASE");
        RebuildItemsView(kClsNewsFinal);
      });
    }
  }

  void NewTables() {
    const auto names = db_.TableAndViewNames();
    if (!Contains(names, "websource")) {
      Execute("CREATE TABLE websource(id INTEGER PRIMARY KEY AUTOINCREMENT, webname TEXT COLLATE NOCASE, "
              "website TEXT COLLATE NOCASE, newstype TEXT COLLATE NOCASE, idepth INTEGER)");
    }
    if (!Contains(names, "OrderTop")) {
      Execute("CREATE TABLE OrderTop(id INTEGER PRIMARY KEY AUTOINCREMENT, TopName TEXT COLLATE NOCASE, "
              "iord INTEGER)");
    }
    if (!Contains(names, "OrderPage")) {
      // Each of these may meet an object an older edition already made; that is fine.
      ExecuteIgnoringFailure("CREATE TABLE OrderPage(id INTEGER PRIMARY KEY AUTOINCREMENT, "
                             "webname TEXT COLLATE NOCASE, website TEXT COLLATE NOCASE, topid INTEGER, "
                             "isvalid INTEGER DEFAULT 0)");
      ExecuteIgnoringFailure(kOrderPageFirst);
      ExecuteIgnoringFailure("CREATE INDEX blogstaburl ON blogstab(url)");
      ExecuteIgnoringFailure(kOrderItems);
    }
    if (!Contains(names, "urllist")) {
      Atomically({"CREATE TABLE urllist(id INTEGER PRIMARY KEY AUTOINCREMENT, bt TEXT COLLATE NOCASE, "
                  "url TEXT COLLATE NOCASE)",
                  "CREATE INDEX urllistidx ON urllist(url)", "CREATE INDEX btlistidx ON urllist(bt)"});
    }
    if (!Contains(names, "urlvisited")) {
      Atomically({"CREATE TABLE urlvisited(id INTEGER PRIMARY KEY AUTOINCREMENT, url TEXT COLLATE NOCASE)",
                  "CREATE INDEX urlvisitedidx ON urlvisited(url)"});
    }
    if (!Contains(names, "seltab")) {
      Atomically({"CREATE TABLE seltab(chk INTEGER DEFAULT 0)", "INSERT INTO seltab(chk) VALUES(0)"});
    }
    if (!Contains(names, "favorCls")) {
      Atomically({"CREATE TABLE favorCls(id INTEGER PRIMARY KEY AUTOINCREMENT, clsname TEXT COLLATE NOCASE)",
                  "INSERT INTO favorCls(clsname) VALUES('默认分类')"});
    }
    if (!Contains(names, "favorPage")) {
      Atomically({"CREATE TABLE favorPage(id INTEGER PRIMARY KEY AUTOINCREMENT, clsid INTEGER, "
                  "pagetitle TEXT COLLATE NOCASE, pageurl TEXT COLLATE NOCASE)",
                  kFavourites});
    }
  }

  void Keywords() {
    const auto columns = db_.ColumnNames("keystrings");
    if (!Contains(columns, "isvalid"))
      Atomically(
          {"ALTER TABLE keystrings ADD COLUMN isvalid INTEGER DEFAULT 0", "UPDATE keystrings SET isvalid=1"});
    if (!Contains(columns, "source"))
      Atomically({"ALTER TABLE keystrings ADD COLUMN source TEXT COLLATE NOCASE",
                  "UPDATE keystrings SET source='全部'"});
    if (!Contains(columns, "cjdt1")) Execute("ALTER TABLE keystrings ADD COLUMN cjdt1 TEXT");
    if (!Contains(columns, "cjdt2")) Execute("ALTER TABLE keystrings ADD COLUMN cjdt2 TEXT");
  }

  void AddDateColumn(std::string_view table, std::string_view add) {
    if (!Contains(db_.ColumnNames(table), "cjdt")) Execute(add);
  }

  void SubscribedPagesView() {
    if (Contains(db_.ColumnNames("vworderpage"), "cjdt")) return;
    // IF EXISTS: a file whose first vworderpage never came into being gets
    // the current one instead of failing at every start.
    Atomically({"DROP VIEW IF EXISTS vworderpage", kOrderPageFinal});
  }

  // The crawl gap (minutes) and the validators of conditional page requests.
  void PoliteCrawling() {
    if (!Contains(db_.ColumnNames("sysset"), "crawlgap"))
      Atomically(
          {"ALTER TABLE sysset ADD COLUMN crawlgap INTEGER DEFAULT 10", "UPDATE sysset SET crawlgap=10"});
    Execute("CREATE TABLE IF NOT EXISTS pagevalidators(url TEXT PRIMARY KEY, etag TEXT, lastmodified TEXT, "
            "seen TEXT)");
  }

  // Created and filled in one immediate transaction, so no insert is missed.
  void ItemCounter() {
    if (Contains(db_.TableAndViewNames(), "newstabcount")) return;
    Atomically({kItemCounter});
  }

  void FeedCounters() {
    if (Contains(db_.TableAndViewNames(), "blogstabcount")) return;
    Atomically({kFeedCounters});
  }

  void KindCounter() {
    if (Contains(db_.TableAndViewNames(), "newstabkindcount")) return;
    Atomically({kKindCounter});
  }

  // A counter that lost a trigger has drifted since: made again and recounted.
  void RestoreCounters() {
    for (const auto& [table, counterScript] :
         {std::pair{"newstabcount", kItemCounter}, std::pair{"blogstabcount", kFeedCounters},
          std::pair{"newstabkindcount", kKindCounter}}) {
      const std::string_view script = counterScript; // a structured binding cannot be captured (clang 14)
      const std::vector<std::string> triggers = CreatedTriggers(script);
      const bool whole = std::all_of(triggers.begin(), triggers.end(), [&](const std::string& name) {
        return db_.QueryInt("SELECT count(*) FROM sqlite_master WHERE type='trigger' AND name=?", name) > 0;
      });
      if (whole || !Contains(db_.TableAndViewNames(), table)) continue;
      Atomically([&] {
        for (const std::string& name : triggers)
          Execute("DROP TRIGGER IF EXISTS " + name);
        // The microblog count shares its script with the subscription counts.
        for (const std::string& name : CreatedTables(script))
          Execute("DROP TABLE IF EXISTS " + name);
        Execute(script);
      });
    }
  }

  // Never lowers the number a newer build wrote.
  void StampLayout() {
    static_assert(kLayoutVersion == 1, "the statement below names the layout");
    if (db_.QueryInt("PRAGMA user_version") < kLayoutVersion) Execute("PRAGMA user_version=1");
  }

  Database& db_;
};

} // namespace

bool UpgradeDatabase(Database& db, std::string* error) {
  try {
    Upgrader(db).Run();
    return true;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
}

} // namespace lanshan::store

/*
 * Tests the trigram full-text indexes over news and subscription rows: which columns a row
 * contributes, how triggers keep entries in step with inserts, updates and deletes, and how new
 * rows wait in a pending list until TakeInPendingRows, FlushTextIndexes or a TextIndexDrain takes
 * them in. UpgradeDatabase builds the index and replaces an older shape of it, and ClearData must
 * leave it consistent. TextIndexTerm cuts a search word down to what the index can answer, and
 * TextIndexQuery turns that into a MATCH expression. FoundWord flushes and uses both, while
 * InIndex sends a query unflushed to show what the index holds right now.
 */
#include "core/store/text_index.h"

#include "core/store/clear_data.h"
#include "core/store/text_index_drain.h"
#include "core/store/upgrade.h"
#include "store_test_support.h"
#include "support/table_cases.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace lanshan::store::testing {
namespace {

using Ids = std::vector<std::int64_t>;

class TextIndexTest : public StoreTest {
protected:
  // EXPECT rather than ASSERT because an ASSERT cannot return from a function that returns a
  // value; a failed upgrade still hands back the open database.
  std::unique_ptr<Database> Upgraded() {
    auto db = Open();
    std::string error;
    EXPECT_TRUE(UpgradeDatabase(*db, &error)) << error;
    return db;
  }

  // Does not flush, so rows still waiting are not found. ORDER BY rowid lets results compare
  // directly with Ids lists.
  static Ids InIndex(Database& db, const std::string& index, const std::string& query) {
    auto statement = db.Prepare("SELECT rowid FROM " + index + " WHERE " + index + " MATCH ? ORDER BY rowid");
    statement.BindAll(query);
    Ids ids;
    while (statement.Step())
      ids.push_back(statement.Int(0));
    return ids;
  }

  // The index compared entry by entry with the rows of its table.
  static void ExpectIntact(Database& db, const std::string& index) {
    FlushTextIndexes(db);
    // The integrity-check command with rank 1 compares the index against the rows of its content
    // table. A mismatch comes back as an error, which Execute raises as an exception.
    EXPECT_NO_THROW(db.Execute("INSERT INTO " + index + "(" + index + ", rank) VALUES('integrity-check', 1)"))
        << index;
  }
};

// Rows holding `word` somewhere in the index.
Ids FoundWord(Database& db, const std::string& index, const std::string& word) {
  FlushTextIndexes(db);
  // The term is at most the word's first three characters, per the term tests. An empty term means
  // the index cannot answer the word, and the expectation fails.
  const std::string_view term = TextIndexTerm(word);
  EXPECT_FALSE(term.empty()) << word;
  auto statement = db.Prepare("SELECT rowid FROM " + index + " WHERE " + index + " MATCH ? ORDER BY rowid");
  statement.BindAll(TextIndexQuery(term));
  Ids ids;
  while (statement.Step())
    ids.push_back(statement.Int(0));
  return ids;
}

TEST_F(TextIndexTest, UpgradeOfAnOldFileIndexesItsRowsOnce) {
  {
    // The oldest layout: no bt, no kind yet.
    auto db = Open();
    db->Execute("INSERT INTO newstab(keyword, title, nrzy, source) VALUES('k', ?, ?, ?)", "贵州茅台涨停",
                "摘要提到五粮液", "Sina Finance");
    db->Execute("INSERT INTO blogstab(title, source) VALUES(?, ?)", "订阅的文章标题", "某某博客园");
  }
  auto db = Upgraded();
  // The rows wait: the upgrade itself indexes nothing.
  EXPECT_EQ(PendingTextIndexRows(*db), 2);
  EXPECT_TRUE(InIndex(*db, kNewsTextIndex, TextIndexQuery("茅台涨")).empty());
  EXPECT_EQ(FoundWord(*db, kNewsTextIndex, "茅台涨停"), Ids{1});
  // "finance" finds "Sina Finance", so matching ignores case.
  EXPECT_EQ(FoundWord(*db, kNewsTextIndex, "finance"), Ids{1});
  EXPECT_EQ(FoundWord(*db, kSubscriptionTextIndex, "的文章标"), Ids{1});
  EXPECT_EQ(FoundWord(*db, kSubscriptionTextIndex, "某博客园"), Ids{1});
  // A news item's summary is not searched through the index.
  EXPECT_TRUE(FoundWord(*db, kNewsTextIndex, "提到五粮液").empty());

  std::string error;
  // A second upgrade of an already upgraded file must keep the row found exactly once and the
  // index intact.
  ASSERT_TRUE(UpgradeDatabase(*db, &error)) << error;
  EXPECT_EQ(FoundWord(*db, kNewsTextIndex, "茅台涨停"), Ids{1});
  ExpectIntact(*db, kNewsTextIndex);
  ExpectIntact(*db, kSubscriptionTextIndex);
}

// What a news row puts into the index.
struct ShapeCase {
  const char* name;
  const char* title;
  const char* bt;
  const char* kind;
  std::vector<std::string> found;
  std::vector<std::string> absent;
};

class TextIndexShapeTest : public TextIndexTest, public ::testing::WithParamInterface<ShapeCase> {};

// Every row gets the same summary and source. The summary is found only for the microblog kind,
// while the source is always indexed.
TEST_P(TextIndexShapeTest, HoldsThePlainTitleOnceAndMicroblogSummaries) {
  const ShapeCase& c = GetParam();
  auto db = Upgraded();
  db->Execute("INSERT INTO newstab(keyword, title, bt, nrzy, source, newstype) VALUES('k', ?, ?, ?, ?, ?)",
              c.title, c.bt, "摘要里的话", "来源网站", c.kind);
  for (const std::string& word : c.found)
    EXPECT_EQ(FoundWord(*db, kNewsTextIndex, word), Ids{1}) << word;
  for (const std::string& word : c.absent)
    EXPECT_TRUE(FoundWord(*db, kNewsTextIndex, word).empty()) << word;
  ExpectIntact(*db, kNewsTextIndex);
}

// Cases: a marked-up title whose bt holds the plain text; an old row with an empty bt, found
// through its title; a headline and a differing bt, both found; a microblog whose summary is
// found.
INSTANTIATE_TEST_SUITE_P(
    Rows, TextIndexShapeTest,
    ::testing::Values(
        ShapeCase{
            "MarkedTitle", "<em>茅台</em>涨停", "茅台涨停", "新闻", {"茅台涨停", "来源网站"}, {"摘要里的"}},
        ShapeCase{"TitleOfOldRow", "贵州茅台", "", "新闻", {"贵州茅台"}, {}},
        ShapeCase{"OtherHeadline", "长标题的内容", "短的标题", "新闻", {"长标题的", "短的标题"}, {}},
        ShapeCase{"Microblog", "微博正文", "微博正文", "微博", {"摘要里的", "微博正文"}, {}}),
    test_support::CaseName);

struct ColumnCase {
  const char* name;
  const char* table;
  const char* index;
  const char* column;
};

class TextIndexColumnTest : public TextIndexTest, public ::testing::WithParamInterface<ColumnCase> {};

TEST_P(TextIndexColumnTest, FollowsInsertUpdateAndDelete) {
  const ColumnCase& c = GetParam();
  auto db = Upgraded();
  const std::string table = c.table;
  const std::string column = c.column;
  const auto find = [&](const std::string& word) { return FoundWord(*db, c.index, word); };
  // Table and column names come from the case table. Microblogs, whose summary is indexed.
  const std::string kind = table == "newstab" ? ", newstype" : "";
  const std::string kindValue = table == "newstab" ? ", '微博'" : "";
  // An unrelated row goes in first, so the results must single out the tested row's id rather than
  // any row.
  db->Execute("INSERT INTO " + table + "(title" + kind + ") VALUES('other row'" + kindValue + ")");
  // Mixed-case text; it is later found through lower-case "abc".
  db->Execute("INSERT INTO " + table + "(" + column + kind + ") VALUES(?" + kindValue + ")", "前文ABC后文");
  const std::int64_t id = db->LastInsertId();
  EXPECT_EQ(find("abc"), Ids{id});

  // The update replaces the entry: the old word is gone, and the new one is found in upper case
  // too.
  db->Execute("UPDATE " + table + " SET " + column + "=? WHERE id=?", "新的内容xyz", id);
  EXPECT_TRUE(find("abc").empty());
  EXPECT_EQ(find("XYZ"), Ids{id});

  // zt is not an indexed column, so changing it leaves the entry as it was.
  db->Execute("UPDATE " + table + " SET zt=1 WHERE id=?", id);
  EXPECT_EQ(find("xyz"), Ids{id});

  // Changing the id moves the entry to the new rowid, id + 100.
  db->Execute("UPDATE " + table + " SET id=id+100 WHERE id=?", id);
  EXPECT_EQ(find("xyz"), Ids{id + 100});
  ExpectIntact(*db, c.index);

  db->Execute("DELETE FROM " + table + " WHERE id=?", id + 100);
  EXPECT_TRUE(find("xyz").empty());
  ExpectIntact(*db, c.index);
}

INSTANTIATE_TEST_SUITE_P(
    Columns, TextIndexColumnTest,
    ::testing::Values(ColumnCase{"NewsTitle", "newstab", kNewsTextIndex, "title"},
                      ColumnCase{"NewsShortTitle", "newstab", kNewsTextIndex, "bt"},
                      ColumnCase{"MicroblogSummary", "newstab", kNewsTextIndex, "nrzy"},
                      ColumnCase{"NewsSource", "newstab", kNewsTextIndex, "source"},
                      ColumnCase{"SubscriptionTitle", "blogstab", kSubscriptionTextIndex, "title"},
                      ColumnCase{"SubscriptionSource", "blogstab", kSubscriptionTextIndex, "source"}),
    test_support::CaseName);

// Once the kind is no longer microblog, the row's summary leaves the index even though nrzy itself
// is unchanged.
TEST_F(TextIndexTest, ChangingAMicroblogIntoNewsTakesItsSummaryOut) {
  auto db = Upgraded();
  db->Execute("INSERT INTO newstab(title, nrzy, newstype) VALUES('t', '微博的正文', '微博')");
  EXPECT_EQ(FoundWord(*db, kNewsTextIndex, "微博的正"), Ids{1});
  db->Execute("UPDATE newstab SET newstype='新闻'");
  EXPECT_TRUE(FoundWord(*db, kNewsTextIndex, "微博的正").empty());
  ExpectIntact(*db, kNewsTextIndex);
}

TEST_F(TextIndexTest, ClearingDataKeepsTheIndexWhole) {
  auto db = Upgraded();
  // An old (2020) and a new (2024) row for each of three kinds, and two subscriptions. Taking in
  // three rows leaves some rows indexed and others waiting before the clear.
  for (const char* kind : {"新闻", "博客", "微博"}) {
    db->Execute("INSERT INTO newstab(keyword, title, bt, dtime, newstype) VALUES('k', ?, ?, ?, ?)",
                std::string("旧的条目") + kind, std::string("旧的条目") + kind, "2020-01-01 08:00:00", kind);
    db->Execute("INSERT INTO newstab(keyword, title, bt, dtime, newstype) VALUES('k', ?, ?, ?, ?)",
                std::string("新的条目") + kind, std::string("新的条目") + kind, "2024-06-01 08:00:00", kind);
  }
  db->Execute("INSERT INTO blogstab(title, dtime) VALUES('旧的订阅', '2020-01-01 08:00:00')");
  db->Execute("INSERT INTO blogstab(title, dtime) VALUES('新的订阅', '2024-06-01 08:00:00')");
  TakeInPendingRows(*db, 3); // some rows in the index, some waiting

  ClearRequest request;
  // The request names news, Weibo and subscriptions before 2021 but not the blog kind. So of the
  // old news rows only the blog-kind one remains, and the old subscription is gone.
  request.objects = {ClearObject::News, ClearObject::Weibo, ClearObject::Subscriptions};
  request.before = "2021-01-01";
  ASSERT_TRUE(ClearData(*db, request).ok);

  // Maps ids found in an index back to titles in the table that index covers.
  auto titles = [&](const std::string& index, const std::string& word) {
    std::vector<std::string> found;
    for (const std::int64_t id : FoundWord(*db, index, word))
      found.push_back(db->QueryText("SELECT title FROM " +
                                        std::string(index == kNewsTextIndex ? "newstab" : "blogstab") +
                                        " WHERE id=?",
                                    id));
    return found;
  };
  EXPECT_EQ(titles(kNewsTextIndex, "旧的条目"), std::vector<std::string>{"旧的条目博客"});
  EXPECT_EQ(titles(kNewsTextIndex, "新的条目").size(), 3u);
  EXPECT_TRUE(titles(kSubscriptionTextIndex, "旧的订阅").empty());
  EXPECT_EQ(titles(kSubscriptionTextIndex, "新的订阅"), std::vector<std::string>{"新的订阅"});
  ExpectIntact(*db, kNewsTextIndex);
  ExpectIntact(*db, kSubscriptionTextIndex);
}

TEST_F(TextIndexTest, NewRowsWaitUntilABatchTakesTheOldestIn) {
  auto db = Upgraded();
  const auto add = [&](int n) {
    db->Execute("INSERT INTO newstab(title) VALUES(?)", "条目编号" + std::to_string(n));
    return db->LastInsertId();
  };
  // The first two ids are 1 and 2: one is later changed and the other deleted while both still
  // wait.
  const std::int64_t changed = add(0);
  const std::int64_t deleted = add(1);
  for (int n = 2; n < 2000; ++n)
    add(n);
  db->Execute("INSERT INTO blogstab(title) VALUES('订阅条目')");
  // Appends take nothing in.
  EXPECT_EQ(PendingTextIndexRows(*db), 2001);
  EXPECT_TRUE(InIndex(*db, kNewsTextIndex, TextIndexQuery("条目编")).empty());

  // Changes to rows still waiting only change the list.
  db->Execute("UPDATE newstab SET title='改过的标题' WHERE id=?", changed);
  db->Execute("DELETE FROM newstab WHERE id=?", deleted);
  // Updating a waiting row leaves it waiting; deleting one removes it from the list, so 2001
  // becomes 2000.
  EXPECT_EQ(PendingTextIndexRows(*db), 2000);

  EXPECT_EQ(TakeInPendingRows(*db, 1000), 1000);
  EXPECT_EQ(PendingTextIndexRows(*db), 1000);
  // The oldest went first.
  EXPECT_EQ(db->QueryInt("SELECT min(id) FROM newstabftspending"), 1002);
  // Of those 1000 indexed rows, 999 match, because row 1 now has the changed title.
  EXPECT_EQ(InIndex(*db, kNewsTextIndex, TextIndexQuery("条目编")).size(), 999u);
  EXPECT_EQ(InIndex(*db, kNewsTextIndex, TextIndexQuery("改过的")), Ids{changed});

  // What is left of a batch goes to the subscriptions.
  EXPECT_EQ(TakeInPendingRows(*db, 5000), 1000);
  EXPECT_EQ(PendingTextIndexRows(*db), 0);
  EXPECT_EQ(InIndex(*db, kSubscriptionTextIndex, TextIndexQuery("订阅条")), Ids{1});

  // A change to a row in the index takes it out until the next batch.
  db->Execute("UPDATE newstab SET title='再改一次' WHERE id=?", changed);
  // Editing an indexed row removes its entry and puts it back on the pending list until the next
  // batch.
  EXPECT_EQ(PendingTextIndexRows(*db), 1);
  EXPECT_TRUE(InIndex(*db, kNewsTextIndex, TextIndexQuery("改过的")).empty());
  EXPECT_EQ(FoundWord(*db, kNewsTextIndex, "再改一次"), Ids{changed});
  ExpectIntact(*db, kNewsTextIndex);
  // Segments merge eight at a time.
  EXPECT_EQ(db->QueryInt("SELECT v FROM newstabfts_config WHERE k='automerge'"), 8);
}

// The index as the version before this one made it: positions kept, the
// headline and every summary in it, batches taken in by a trigger.
constexpr char kOlderIndex[] = R"(
DROP TRIGGER newstabfts_insert; DROP TRIGGER newstabfts_delete; DROP TRIGGER newstabfts_update;
DROP TRIGGER newstabfts_updated; DROP TABLE newstabfts; DROP TABLE newstabftspending; DROP VIEW newstabftstext;
CREATE VIRTUAL TABLE newstabfts USING fts5(title,bt,nrzy,source, content='newstab', content_rowid='id',
  tokenize='trigram case_sensitive 0', columnsize=0);
INSERT INTO newstabfts(newstabfts, rank) VALUES('automerge', 8);
CREATE TABLE newstabftspending(id INTEGER PRIMARY KEY);
CREATE TRIGGER newstabfts_insert AFTER INSERT ON newstab BEGIN
  INSERT OR IGNORE INTO newstabftspending(id) VALUES(new.id); END;
CREATE TRIGGER newstabfts_flush AFTER INSERT ON newstabftspending
  WHEN (SELECT count(*) FROM newstabftspending) >= 1024 BEGIN
  INSERT INTO newstabfts(rowid, title, bt, nrzy, source) SELECT id, title, bt, nrzy, source FROM newstab
    WHERE id IN (SELECT id FROM newstabftspending ORDER BY id LIMIT 1024);
  DELETE FROM newstabftspending WHERE id IN (SELECT id FROM newstabftspending ORDER BY id LIMIT 1024); END;
CREATE TRIGGER newstabfts_delete AFTER DELETE ON newstab BEGIN
  INSERT INTO newstabfts(newstabfts, rowid, title, bt, nrzy, source)
    SELECT 'delete', old.id, old.title, old.bt, old.nrzy, old.source
    WHERE NOT EXISTS (SELECT 1 FROM newstabftspending WHERE id=old.id);
  DELETE FROM newstabftspending WHERE id=old.id; END;
CREATE TRIGGER newstabfts_update AFTER UPDATE OF id, title, bt, nrzy, source ON newstab BEGIN
  INSERT INTO newstabfts(newstabfts, rowid, title, bt, nrzy, source)
    SELECT 'delete', old.id, old.title, old.bt, old.nrzy, old.source
    WHERE NOT EXISTS (SELECT 1 FROM newstabftspending WHERE id=old.id);
  DELETE FROM newstabftspending WHERE id=old.id;
  INSERT OR IGNORE INTO newstabftspending(id) VALUES(new.id); END;
)";

// An index of the older shape is installed, then 1030 rows are added through its triggers. Its
// flush trigger fires when the pending list reaches 1024, indexing those rows, so 1030 - 1024 = 6
// stay waiting.
TEST_F(TextIndexTest, AnIndexOfTheOlderShapeIsReplacedInPlace) {
  {
    auto db = Upgraded();
    db->ExecuteScript(kOlderIndex);
    for (int n = 0; n < 1030; ++n) // past one batch: some rows in the older index
      db->Execute("INSERT INTO newstab(keyword, title, bt, nrzy, newstype) VALUES('k', ?, ?, '摘要', '新闻')",
                  "旧的条目" + std::to_string(n), "旧的条目" + std::to_string(n));
    ASSERT_EQ(db->QueryInt("SELECT count(*) FROM newstabftspending"), 6);
  }
  auto db = Upgraded();
  EXPECT_EQ(db->QueryInt("SELECT count(*) FROM newstab"), 1030);
  // The older flush trigger is gone after the upgrade.
  EXPECT_EQ(db->QueryInt("SELECT count(*) FROM sqlite_master WHERE name='newstabfts_flush'"), 0);
  // All 1030 rows wait, including those the older index held, so the replacement starts empty and
  // takes every row in again.
  EXPECT_EQ(PendingTextIndexRows(*db), 1030);
  EXPECT_EQ(FoundWord(*db, kNewsTextIndex, "旧的条目").size(), 1030u);
  ExpectIntact(*db, kNewsTextIndex);

  // A copy made with VACUUM INTO carries the index.
  const std::string copyPath = dir_.File("copy.mdb");
  // The copy is opened on its own, unflushed, and must already find all 1030 rows.
  db->Execute("VACUUM INTO ?", copyPath);
  Database copy(copyPath);
  EXPECT_EQ(InIndex(copy, kNewsTextIndex, TextIndexQuery("旧的条")).size(), 1030u);
  ExpectIntact(copy, kNewsTextIndex);
}

TEST_F(TextIndexTest, TheDrainTakesWaitingRowsInOnItsOwn) {
  {
    auto db = Upgraded();
    Transaction transaction(*db);
    for (int n = 0; n < 3000; ++n)
      db->Execute("INSERT INTO newstab(title) VALUES(?)", "等待的条目" + std::to_string(n));
    transaction.Commit();
  }
  auto db = Open();
  {
    // The drain gets the file path, not the open connection. Short batches, pauses and idle times
    // let it finish quickly. It is destroyed at the end of this block, before the checks.
    TextIndexDrain drain(dbPath_, {.batchTarget = std::chrono::milliseconds(100),
                                   .pause = std::chrono::milliseconds(1),
                                   .idle = std::chrono::milliseconds(5)});
    // Waits for an outcome, never for a time: a loaded machine only takes longer.
    while (PendingTextIndexRows(*db) > 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(InIndex(*db, kNewsTextIndex, TextIndexQuery("等待的条")).size(), 3000u);
  ExpectIntact(*db, kNewsTextIndex);
}

// ---- What the index is asked ----

struct TermCase {
  const char* name;
  std::string word;
  // An empty term means the index is not asked at all.
  std::string term; // empty: left to the literal scan
};

class TextIndexTermTest : public ::testing::TestWithParam<TermCase> {};

TEST_P(TextIndexTermTest, ThreeCharactersOfValidTextWithoutAWideLastOne) {
  EXPECT_EQ(TextIndexTerm(GetParam().word), GetParam().term);
}

// Three ASCII characters give themselves, three Chinese give nothing, and four give the first
// three. "贵州a" gives itself. An emoji counts as one character, so "😀a" is too short. NUL bytes,
// broken or overlong UTF-8, surrogates, and text with mark characters all give nothing, while a
// plain slash is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextIndexTermTest,
    ::testing::Values(TermCase{"Empty", "", ""}, TermCase{"TwoAscii", "ab", ""},
                      TermCase{"ThreeAscii", "abc", "abc"}, TermCase{"TwoChinese", "茅台", ""},
                      TermCase{"ThreeChinese", "贵州茅", ""}, TermCase{"FourChinese", "贵州茅台", "贵州茅"},
                      TermCase{"ChineseEndingAscii", "贵州a", "贵州a"},
                      TermCase{"OneEmojiIsOneCharacter", "😀a", ""}, TermCase{"FourEmoji", "😀😀😀😀", "😀😀😀"},
                      TermCase{"Nul", std::string("a\0bcd", 5), ""},
                      TermCase{"BrokenSequence", "abc\xE8\x8C", ""},
                      TermCase{"StrayContinuation", "abcd\x80", ""}, TermCase{"Overlong", "abc\xC0\xAF", ""},
                      TermCase{"Surrogate", "abc\xED\xA0\x80", ""}, TermCase{"MarkStart", "<em>ab", ""},
                      TermCase{"MarkEnd", "abc>", ""}, TermCase{"InsideClosingMark", "/EM", ""},
                      TermCase{"Slash", "a/b/c", "a/b/c"}),
    test_support::CaseName);

// The term is split into quoted trigrams joined by AND. Trigrams do not overlap except the last,
// which starts early enough to reach the end: "贵州茅台" gives 贵州茅 and 州茅台, while "abcdef" gives abc
// and def. Quotes inside a trigram are doubled, and query syntax such as NEAR( or * is quoted as
// plain text.
TEST(TextIndexQuery, AsksForTrigramsCoveringTheTermWithQuotesDoubled) {
  EXPECT_EQ(TextIndexQuery("abc"), "\"abc\"");
  EXPECT_EQ(TextIndexQuery("贵州茅台"), "\"贵州茅\" AND \"州茅台\"");
  EXPECT_EQ(TextIndexQuery("abcdef"), "\"abc\" AND \"def\"");
  EXPECT_EQ(TextIndexQuery("say \"hi\""), "\"say\" AND \" \"\"h\" AND \"hi\"\"\"");
  EXPECT_EQ(TextIndexQuery("NEAR(a*"), "\"NEA\" AND \"R(a\" AND \"(a*\"");
}

} // namespace
} // namespace lanshan::store::testing

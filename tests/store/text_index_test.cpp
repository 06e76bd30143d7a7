#include "core/store/text_index.h"

#include "core/store/clear_data.h"
#include "core/store/upgrade.h"
#include "store_test_support.h"
#include "support/table_cases.h"

#include <string>
#include <vector>

namespace lanshan::store::testing {
namespace {

using Ids = std::vector<std::int64_t>;

class TextIndexTest : public StoreTest {
protected:
  std::unique_ptr<Database> Upgraded() {
    auto db = Open();
    std::string error;
    EXPECT_TRUE(UpgradeDatabase(*db, &error)) << error;
    return db;
  }

  // Rows the index gives for a query of its own language, once it has taken
  // in the pending rows. The index name is one of the two constants, never
  // outside input.
  static Ids Found(Database& db, const std::string& index, const std::string& query) {
    FlushTextIndexes(db);
    return InIndex(db, index, query);
  }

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
    EXPECT_NO_THROW(db.Execute("INSERT INTO " + index + "(" + index + ", rank) VALUES('integrity-check', 1)"))
        << index;
  }
};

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
  EXPECT_EQ(db->QueryInt("SELECT count(*) FROM newstabftspending"), 1);
  EXPECT_EQ(db->QueryInt("SELECT count(*) FROM blogstabftspending"), 1);
  EXPECT_TRUE(InIndex(*db, kNewsTextIndex, "\"茅台涨\"").empty());
  EXPECT_EQ(Found(*db, kNewsTextIndex, "title : \"茅台涨\""), Ids{1});
  EXPECT_EQ(Found(*db, kNewsTextIndex, "nrzy : \"五粮液\""), Ids{1});
  EXPECT_EQ(Found(*db, kNewsTextIndex, "source : \"FINANCE\""), Ids{1});
  EXPECT_EQ(Found(*db, kSubscriptionTextIndex, "title : \"的文章\""), Ids{1});
  EXPECT_EQ(Found(*db, kSubscriptionTextIndex, "source : \"博客园\""), Ids{1});
  // The short title the upgrade adds is empty for old rows, and indexed once filled.
  EXPECT_TRUE(Found(*db, kNewsTextIndex, "bt : \"茅台涨\"").empty());
  db->Execute("UPDATE newstab SET bt=title");
  EXPECT_EQ(Found(*db, kNewsTextIndex, "bt : \"茅台涨\""), Ids{1});

  std::string error;
  ASSERT_TRUE(UpgradeDatabase(*db, &error)) << error;
  EXPECT_EQ(Found(*db, kNewsTextIndex, "title : \"茅台涨\""), Ids{1});
  ExpectIntact(*db, kNewsTextIndex);
  ExpectIntact(*db, kSubscriptionTextIndex);
}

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
  const auto find = [&](const std::string& word) {
    return Found(*db, c.index, column + " : \"" + word + "\"");
  };
  // Table and column names come from the case table.
  db->Execute("INSERT INTO " + table + "(title) VALUES('other row')");
  db->Execute("INSERT INTO " + table + "(" + column + ") VALUES(?)", "前文ABC后文");
  const std::int64_t id = db->LastInsertId();
  EXPECT_EQ(find("abc"), Ids{id});

  db->Execute("UPDATE " + table + " SET " + column + "=? WHERE id=?", "新的内容xyz", id);
  EXPECT_TRUE(find("abc").empty());
  EXPECT_EQ(find("XYZ"), Ids{id});

  db->Execute("UPDATE " + table + " SET zt=1 WHERE id=?", id);
  EXPECT_EQ(find("xyz"), Ids{id});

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
                      ColumnCase{"NewsSummary", "newstab", kNewsTextIndex, "nrzy"},
                      ColumnCase{"NewsSource", "newstab", kNewsTextIndex, "source"},
                      ColumnCase{"SubscriptionTitle", "blogstab", kSubscriptionTextIndex, "title"},
                      ColumnCase{"SubscriptionSource", "blogstab", kSubscriptionTextIndex, "source"}),
    test_support::CaseName);

TEST_F(TextIndexTest, ClearingDataKeepsTheIndexWhole) {
  auto db = Upgraded();
  for (const char* kind : {"新闻", "博客", "微博"}) {
    db->Execute("INSERT INTO newstab(keyword, title, bt, dtime, newstype) VALUES('k', ?, ?, ?, ?)",
                std::string("旧的条目") + kind, std::string("旧的条目") + kind, "2020-01-01 08:00:00", kind);
    db->Execute("INSERT INTO newstab(keyword, title, bt, dtime, newstype) VALUES('k', ?, ?, ?, ?)",
                std::string("新的条目") + kind, std::string("新的条目") + kind, "2024-06-01 08:00:00", kind);
  }
  db->Execute("INSERT INTO blogstab(title, dtime) VALUES('旧的订阅', '2020-01-01 08:00:00')");
  db->Execute("INSERT INTO blogstab(title, dtime) VALUES('新的订阅', '2024-06-01 08:00:00')");

  ClearRequest request;
  request.objects = {ClearObject::News, ClearObject::Weibo, ClearObject::Subscriptions};
  request.before = "2021-01-01";
  ASSERT_TRUE(ClearData(*db, request).ok);

  auto titles = [&](const std::string& index, const std::string& word) {
    std::vector<std::string> found;
    for (const std::int64_t id : Found(*db, index, "title : \"" + word + "\""))
      found.push_back(db->QueryText("SELECT title FROM " +
                                        std::string(index == kNewsTextIndex ? "newstab" : "blogstab") +
                                        " WHERE id=?",
                                    id));
    return found;
  };
  EXPECT_EQ(titles(kNewsTextIndex, "旧的条"), std::vector<std::string>{"旧的条目博客"});
  EXPECT_EQ(titles(kNewsTextIndex, "新的条").size(), 3u);
  EXPECT_TRUE(titles(kSubscriptionTextIndex, "旧的订").empty());
  EXPECT_EQ(titles(kSubscriptionTextIndex, "新的订"), std::vector<std::string>{"新的订阅"});
  ExpectIntact(*db, kNewsTextIndex);
  ExpectIntact(*db, kSubscriptionTextIndex);
}

TEST_F(TextIndexTest, NewRowsWaitAndGoInTogether) {
  auto db = Upgraded();
  const auto add = [&](int n) {
    db->Execute("INSERT INTO newstab(title) VALUES(?)", "条目编号" + std::to_string(n));
    return db->LastInsertId();
  };
  const auto pending = [&] { return db->QueryInt("SELECT count(*) FROM newstabftspending"); };
  const std::int64_t changed = add(0);
  const std::int64_t deleted = add(1);
  const int batch = kTextIndexBatch;
  for (int n = 2; n < batch - 1; ++n)
    add(n);
  EXPECT_EQ(pending(), batch - 1);
  EXPECT_TRUE(InIndex(*db, kNewsTextIndex, "\"条目编\"").empty());

  // Changes to rows still waiting only change the list.
  db->Execute("UPDATE newstab SET title='改过的标题' WHERE id=?", changed);
  db->Execute("DELETE FROM newstab WHERE id=?", deleted);
  EXPECT_EQ(pending(), batch - 2);

  add(batch - 1);
  add(batch); // the last place of the batch filled: all of them go in
  EXPECT_EQ(pending(), 0);
  EXPECT_EQ(InIndex(*db, kNewsTextIndex, "\"条目编\"").size(), static_cast<std::size_t>(batch - 1));
  EXPECT_EQ(InIndex(*db, kNewsTextIndex, "\"改过的\""), Ids{changed});

  // A change to a row in the index takes it out until the next batch.
  db->Execute("UPDATE newstab SET title='再改一次' WHERE id=?", changed);
  EXPECT_EQ(pending(), 1);
  EXPECT_TRUE(InIndex(*db, kNewsTextIndex, "\"改过的\"").empty());
  EXPECT_EQ(Found(*db, kNewsTextIndex, "\"再改一\""), Ids{changed});
  ExpectIntact(*db, kNewsTextIndex);
  // Segments merge eight at a time.
  EXPECT_EQ(db->QueryInt("SELECT v FROM newstabfts_config WHERE k='automerge'"), 8);
}

TEST_F(TextIndexTest, RowsOfAnOldFileGoInABatchWithEachAppend) {
  const int batch = kTextIndexBatch;
  {
    auto db = Open();
    Transaction transaction(*db);
    for (int n = 0; n < 2 * batch + 10; ++n)
      db->Execute("INSERT INTO newstab(title) VALUES(?)", "旧的条目" + std::to_string(n));
    transaction.Commit();
  }
  auto db = Upgraded();
  const auto pending = [&] { return db->QueryInt("SELECT count(*) FROM newstabftspending"); };
  ASSERT_EQ(pending(), 2 * batch + 10);

  db->Execute("INSERT INTO newstab(title) VALUES('新的条目')");
  EXPECT_EQ(pending(), batch + 11);
  // The oldest rows went first.
  EXPECT_EQ(InIndex(*db, kNewsTextIndex, "\"旧的条\"").size(), static_cast<std::size_t>(batch));
  EXPECT_EQ(db->QueryInt("SELECT min(id) FROM newstabftspending"), batch + 1);

  db->Execute("INSERT INTO newstab(title) VALUES('新的条目')");
  EXPECT_EQ(pending(), 12);
  db->Execute("INSERT INTO newstab(title) VALUES('新的条目')");
  EXPECT_EQ(pending(), 13);
  ExpectIntact(*db, kNewsTextIndex);
  EXPECT_EQ(InIndex(*db, kNewsTextIndex, "\"旧的条\"").size(), static_cast<std::size_t>(2 * batch + 10));
}

// ---- What the index is asked ----

struct TermCase {
  const char* name;
  std::string word;
  std::string term; // empty: left to the literal scan
};

class TextIndexTermTest : public ::testing::TestWithParam<TermCase> {};

TEST_P(TextIndexTermTest, ThreeCharactersOfValidTextWithoutAWideLastOne) {
  EXPECT_EQ(TextIndexTerm(GetParam().word), GetParam().term);
}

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
                      TermCase{"Surrogate", "abc\xED\xA0\x80", ""}),
    test_support::CaseName);

TEST(TextIndexPhrase, QuotesTheWordAndDoublesItsQuotes) {
  EXPECT_EQ(TextIndexPhrase("bt title", "say \"hi\""), "{bt title} : \"say \"\"hi\"\"\"");
  EXPECT_EQ(TextIndexPhrase("source", "NEAR(a*"), "{source} : \"NEAR(a*\"");
}

} // namespace
} // namespace lanshan::store::testing

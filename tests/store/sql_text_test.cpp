/*
 * Tests SqlText against a scratch SQLite database. Each fragment is added with its own bound
 * values, and the values bind in the order their fragments were added. AddList supplies the values
 * of an in (...) list. Whenever the number of placeholders and values disagree, Prepare or BindTo
 * throws std::logic_error. Statement and Database handles keep working after being moved.
 */
#include "core/store/sql_text.h"

#include "store_test_support.h"

#include <functional>
#include <stdexcept>

namespace lanshan::store {
namespace {

using testing::TempDir;

class SqlTextTest : public ::testing::Test {
protected:
  // quote() shows each bound value with its type, in placeholder order.
  std::string Row(const SqlText& sql) {
    auto statement = sql.Prepare(db_);
    // Returns the first column of the first row as text.
    return statement.Step() ? statement.Text(0) : "(no row)";
  }

  TempDir dir_;
  Database db_{dir_.File("t.db"), Database::OpenMode::CreateIfMissing};
};

struct BindCase {
  const char* name;
  std::function<SqlText()> build;
  std::string row;
};

TEST_F(SqlTextTest, BindsValuesInTheOrderTheirFragmentsWereAdded) {
  // A quote and a '?' inside a bound value must neither end the string nor count as a placeholder.
  const std::string keyword = "O'Brien ?";
  const BindCase cases[] = {
      {"no values", [] { return SqlText("select 'a?b'"); }, "a?b"},
      {"every kind of value",
       [&] {
         // 1 << 40 gives 1099511627776, which shows a 64-bit value binds whole; true binds as 1
         // and nullptr as NULL.
         return SqlText("select quote(?)||','||quote(?)", 7, std::int64_t{1} << 40)
             .Add("||','||quote(?)||','||quote(?)", true, 2.5)
             .Add("||','||quote(?)||','||quote(?)", keyword, std::string_view("sv"))
             .Add("||','||quote(?)||','||quote(?)", "lit", nullptr);
       },
       "7,1099511627776,1,2.5,'O''Brien ?','sv','lit',NULL"},
      {"another text appended with its values",
       [] {
         // Appending where brings its two values after the three already held, and x=1 and y=2
         // hold, so one row comes back.
         SqlText where(" where x=? and y=?", 1, 2);
         return SqlText("select quote(?)||quote(?)||quote(?) from (select 1 as x, 2 as y)", "a", "b", "c")
             .Add(where);
       },
       "'a''b''c'"},
      {"a list of values",
       [] {
         // The result 1 means 2 was found among 1, 2 and 3.
         return SqlText("select 2 in (").AddList(std::vector<int>{1, 2, 3}).Add(")");
       },
       "1"},
      {"an empty list matches nothing",
       [] { return SqlText("select 1 in (").AddList(std::vector<int>{}).Add(") is 1"); }, "0"},
  };
  for (const BindCase& c : cases)
    EXPECT_EQ(Row(c.build()), c.row) << c.name;
}

TEST_F(SqlTextTest, ConditionalFragmentsBringTheirValuesAlong) {
  db_.ExecuteScript("create table t(keyword text, dtime text);"
                    "insert into t values('a','2020-01-01'),('a','2021-01-01'),('b','2021-01-01')");
  struct Case {
    bool aged;
    bool bySource;
    std::int64_t count;
  };
  // For example, aged alone keeps only the 2021 row with keyword a, giving 1; bySource adds
  // keyword<>'a', which contradicts keyword='a', giving 0.
  for (const Case c :
       {Case{false, false, 2}, Case{true, false, 1}, Case{false, true, 0}, Case{true, true, 0}}) {
    SqlText sql("select count(1) from t where keyword=?", "a");
    if (c.aged) sql.Add(" and dtime>?", "2020-06-01");
    if (c.bySource) sql.Add(" and keyword<>?", "a");
    auto statement = sql.Prepare(db_);
    ASSERT_TRUE(statement.Step());
    EXPECT_EQ(statement.Int(0), c.count) << c.aged << c.bySource;
  }
}

TEST_F(SqlTextTest, CountOfValuesMustMatchThePlaceholders) {
  struct Case {
    const char* name;
    SqlText sql;
  };
  const Case cases[] = {
      {"a value missing", SqlText("select ?+?", 1)},
      {"a value too many", SqlText("select ?", 1, 2)},
      {"a value for no placeholder", SqlText("select '?'", 1)},
      {"a fragment without its value", SqlText("select 1 where 1=?", 1).Add(" and 2=?")},
  };
  for (const Case& c : cases)
    EXPECT_THROW(c.sql.Prepare(db_), std::logic_error) << c.name;
  // Binding all values at once is checked the same way.
  EXPECT_THROW(db_.QueryInt("select ?+?", 1), std::logic_error);
  EXPECT_THROW(db_.QueryInt("select ?", 1, 2), std::logic_error);
  // ?1 used twice takes one value, 2+2=4, so the count follows distinct placeholders, not their
  // appearances.
  EXPECT_EQ(db_.QueryInt("select ?1+?1", 2), 4);
}

TEST_F(SqlTextTest, BindsAgainToAReusedStatement) {
  const SqlText first("select ?||?", "a", "b");
  auto statement = first.Prepare(db_);
  ASSERT_TRUE(statement.Step());
  EXPECT_EQ(statement.Text(0), "ab");
  // The statement is reset before it is bound again, and BindTo then checks the new values against
  // the statement's own placeholders.
  statement.Reset();
  SqlText("select ?||?", "c", "d").BindTo(statement);
  ASSERT_TRUE(statement.Step());
  EXPECT_EQ(statement.Text(0), "cd");
  EXPECT_THROW(SqlText("select ?", "c").BindTo(statement), std::logic_error);
}

TEST_F(SqlTextTest, MovedHandlesKeepWorking) {
  std::vector<Statement> statements;
  // Growing the vector moves the Statements already stored in it.
  for (int i = 0; i < 3; ++i)
    statements.push_back(SqlText("select ?", i).Prepare(db_));
  Statement last = std::move(statements.back());
  statements.pop_back();
  ASSERT_TRUE(last.Step());
  EXPECT_EQ(last.Int(0), 2);
  // Move-assigning over a statement that has already run replaces it with the first one, which
  // still returns its own bound value.
  last = std::move(statements.front());
  ASSERT_TRUE(last.Step());
  EXPECT_EQ(last.Int(0), 0);

  // The moved-to connection runs queries, and assigning it back makes db_ usable again.
  Database moved = std::move(db_);
  EXPECT_EQ(moved.QueryInt("select ?*2", 21), 42);
  db_ = std::move(moved);
  EXPECT_EQ(db_.QueryText("select ?", "back"), "back");
}

} // namespace
} // namespace lanshan::store

// Runs the real lanshan-cli binary, as users and scripts do.
#include "analysis_fixture.h"
#include "support/cli_child.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace lanshan::analysis {
namespace {

using ::lanshan::testing::ShellQuote;

// Runs `lanshan-cli stats` in the fixture's app folder; RunIn leaves the child's stdout and stderr
// in out_ and err_.
class StatsCliTest : public testing::AnalysisFixture, protected ::lanshan::testing::CliOutput {
protected:
  int Run(const std::string& args) { return RunIn(AppDir(), "stats " + args); }
  // Noon of `days` after today, so a run near midnight keeps its day.
  static std::string Noon(int days) {
    return text::FormatDate(text::AddDays(text::ToLocalDateTime(std::chrono::system_clock::now()), days)) +
           " 12:00:00";
  }
  // The first ten characters of Noon are the yyyy-mm-dd date that --date takes.
  static std::string DayText(int days) { return Noon(days).substr(0, 10); }
  // The folder is shell-quoted because the arguments are joined into one command line.
  std::string Dir() const { return ShellQuote(AppDir()); }
};

TEST_F(StatsCliTest, PrintsTheDaysCountsInTheChosenOrder) {
  // With days=3, 平安's 5 today is judged against the 1,1,1 it has on days -3..-1.
  db_->Execute("update sysset set days=3");
  for (int day = -3; day <= -1; ++day)
    AddMany("平安", "新闻", Noon(day), 1);
  AddMany("平安", "新闻", Noon(0), 4);
  AddMany("平安", "论坛", Noon(0), 1);
  AddMany("茅台", "微博", Noon(0), 3);
  // 茅台's 7 on day -5 lies outside every date queried below, so it appears in no row.
  AddMany("茅台", "微博", Noon(-5), 7);

  ASSERT_EQ(Run(Dir()), 0) << err_;
  // Columns are keyword, news, microblog, other, total and mark. 平安 has five items against 1,1,1
  // before, so it is marked, while 茅台's 3 is under five. The default order is by total.
  EXPECT_EQ(out_, "平安\t4\t0\t1\t5\t↑\n"
                  "茅台\t0\t3\t0\t3\t\n");
  ASSERT_EQ(Run(Dir() + " --sort 微博数量"), 0) << err_;
  EXPECT_EQ(out_, "茅台\t0\t3\t0\t3\t\n"
                  "平安\t4\t0\t1\t5\t↑\n");
  ASSERT_EQ(Run(Dir() + " --date " + DayText(-1) + " --sort 新闻数量"), 0) << err_;
  EXPECT_EQ(out_, "平安\t1\t0\t0\t1\t\n");
  ASSERT_EQ(Run(Dir() + " --date " + DayText(-4)), 0) << err_;
  // A day with no rows prints nothing at all.
  EXPECT_EQ(out_, "");
}

TEST_F(StatsCliTest, PrintsTheKeywordsPointsEndingOnThePickedDay) {
  db_->Execute("update sysset set days=3");
  AddMany("a'b%", "新闻", Noon(0), 6);
  AddMany("a'b%", "微博", Noon(-2), 1);
  AddMany("a'b%", "博客", Noon(-3), 1);
  const std::string keyword = " --keyword " + ShellQuote("a'b%");
  ASSERT_EQ(Run(Dir() + keyword), 0) << err_;
  // With no --date the three days end today. Today's 6 follows 1,1,0 on days -3..-1 and is marked.
  EXPECT_EQ(out_, DayText(-2) + "\t0\t1\t0\t1\t\n" + DayText(-1) + "\t0\t0\t0\t0\t\n" + DayText(0) +
                      "\t6\t0\t0\t6\t↑\n");
  ASSERT_EQ(Run(Dir() + keyword + " --date " + DayText(-1)), 0) << err_;
  EXPECT_EQ(out_, DayText(-3) + "\t0\t0\t1\t1\t\n" + DayText(-2) + "\t0\t1\t0\t1\t\n" + DayText(-1) +
                      "\t0\t0\t0\t0\t\n");
  // A date long before any row still prints all three days as zeros, across the year end.
  ASSERT_EQ(Run(Dir() + " --date 2020-01-01" + keyword), 0) << err_;
  EXPECT_EQ(out_, "2019-12-30\t0\t0\t0\t0\t\n2019-12-31\t0\t0\t0\t0\t\n2020-01-01\t0\t0\t0\t0\t\n");
}

TEST_F(StatsCliTest, BadArgumentsPrintTheUsage) {
  // Each set is malformed: no folder, a missing or badly shaped date, a partial sort caption, an
  // empty keyword, a sort with a keyword, or an unknown option.
  for (const std::string& args :
       {std::string(), std::string("--date 2024-01-01"), Dir() + " --date", Dir() + " --date 2024-02-30",
        Dir() + " --date 2024-1-5", Dir() + " --date '2024-01-01 10:00:00'", Dir() + " --sort 微博",
        Dir() + " --keyword ''", Dir() + " --keyword K --sort 总计数量", Dir() + " --other x"}) {
    EXPECT_EQ(Run(args), 2) << args;
    EXPECT_NE(err_.find("usage: lanshan-cli stats DIR"), std::string::npos) << args << ": " << err_;
    EXPECT_EQ(out_, "") << args;
  }
  const std::string empty = AppDir() + "empty";
  std::filesystem::create_directories(empty);
  // A folder with no database fails with status 1 and must not leave a new news.mdb behind.
  EXPECT_EQ(Run(ShellQuote(empty)), 1);
  EXPECT_FALSE(std::filesystem::exists(empty + "/news.mdb"));
}

} // namespace
} // namespace lanshan::analysis

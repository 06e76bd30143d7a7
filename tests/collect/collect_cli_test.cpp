// lanshan-cli collect as a child process against the fake services: killed
// mid-pass it leaves a sound database, and the next pass fills in the rest.
#include "core/store/database.h"
#include "core/text/date_time.h"
#include "fixture_services.h"
#include "support/cli_child.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>

namespace lanshan::collect {
namespace {

using testing::FixtureServices;
using testing::NewsFolder;

// 3 keywords × 2 pages × 5 entries give 30 items, which is the "stored 30" that the pass line
// reports.
const std::vector<std::string> kKeywords = {"甲醇", "乙烯", "丙烷"};
constexpr int kPages = 2;
constexpr int kPerPage = 5;

// Standard error goes to `errorFile` (nothing kept when it is /dev/null).
pid_t StartCollect(const std::string& dir, const std::string& errorFile = "/dev/null",
                   const std::vector<std::string>& lineArgs = {"--line", "downloadthread"}) {
  // Builds "collect <dir>" followed by the line arguments, "--line downloadthread" by default. The
  // child is started and its pid returned without waiting.
  std::vector<std::string> args = {"collect", dir};
  args.insert(args.end(), lineArgs.begin(), lineArgs.end());
  // Standard output is always discarded; only standard error can be kept.
  return ::lanshan::testing::StartCli(args, "/dev/null", errorFile);
}

using ::lanshan::testing::WaitCli;

class CollectCliTest : public ::testing::Test {
protected:
  void SetUp() override {
    folder.Db().Execute("UPDATE sysset SET news=1, blog=0, days=3, simnum=98, multiKey=?, wbuser=?, wbpwd=?",
                        "只采集一次", "模糊匹配", "全文匹配");
    // Writes news.ini so both news services point at the fake server under their own path
    // prefixes.
    PointServicesAt(web.Url(""));
    // Entries dated one hour before now are recent enough to be kept whatever day the test runs.
    const std::string recent = text::FormatDateTime(std::chrono::system_clock::now() - std::chrono::hours(1));
    for (std::size_t k = 0; k < kKeywords.size(); ++k) {
      folder.AddKeyword(kKeywords[k]);
      for (int page = 1; page <= kPages; ++page) {
        std::vector<testing::Entry> entries;
        for (int j = 0; j < kPerPage; ++j) {
          // The id joins keyword index, page and entry number, for example "1-2-3". Every URL is
          // therefore unique, and the distinct-url count can equal the total.
          const std::string id = std::to_string(k) + "-" + std::to_string(page) + "-" + std::to_string(j);
          entries.push_back({web.Url("/a/" + id + ".html"),
                             "<em>" + kKeywords[k] + "</em>第" + id + "号行情快讯全文", "期货日报", recent,
                             "摘要"});
        }
        // Which service a pass uses depends on the clock: both answer alike.
        web.SetFor("360", kKeywords[k], page, testing::Page360(entries));
        web.SetFor("baidu", kKeywords[k], page, testing::PageBaidu(entries));
      }
    }
  }

  // Truncates news.ini each time, so a later call fully replaces the hosts an earlier one wrote.
  void PointServicesAt(const std::string& base) {
    std::ofstream(folder.Path() + "news.ini", std::ios::trunc)
        << "[hosts]\nnews360=" << base << "/360\nbaidunews=" << base << "/baidu\n";
  }

  // Opens a new connection for each count, so it sees what a finished child committed.
  std::int64_t Count(const char* sql) {
    auto db = folder.Open();
    return db->QueryInt(sql);
  }

  FixtureServices web;
  NewsFolder folder;
};

TEST_F(CollectCliTest, KilledPassesLeaveASoundDatabaseAndTheNextPassCompletesIt) {
  const int total = static_cast<int>(kKeywords.size()) * kPages * kPerPage;
  int held = 0;
  // The three runs are held at page 2, page 1 and page 2 in turn. Each is then killed while its
  // request waits at the server.
  for (int kill = 0; kill < 3; ++kill) {
    const int page = kill % 2 == 0 ? 2 : 1;
    web.HoldAt("360", page);
    web.HoldAt("baidu", page);
    const pid_t child = StartCollect(folder.Path());
    ASSERT_GT(child, 0);
    // Holds add up across runs, so run n waits until n requests have been held in total.
    const bool reached = web.WaitHeld(++held);
    ::kill(child, SIGKILL);
    WaitCli(child);
    web.ReleaseHolds();
    // The assert comes after kill, reap and release, so a failed wait leaves no child running and
    // no request held.
    ASSERT_TRUE(reached);
  }
  const auto partial = Count("SELECT count(*) FROM newstab");
  EXPECT_GT(partial, 0);
  // The killed runs stored something, but not everything.
  EXPECT_LT(partial, total);

  // The first full pass completes the set. The second must find everything already stored, so the
  // count stays at total.
  for (int pass = 0; pass < 2; ++pass) {
    const pid_t child = StartCollect(folder.Path());
    ASSERT_GT(child, 0);
    EXPECT_EQ(WaitCli(child), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM newstab"), total);
  }
  auto db = folder.Open();
  EXPECT_EQ(db->QueryText("PRAGMA integrity_check"), "ok");
  // As many distinct URLs as rows means no item was stored twice.
  EXPECT_EQ(db->QueryInt("SELECT count(DISTINCT url) FROM newstab"), total);
  // Every keyword was stamped by a completed pass.
  EXPECT_EQ(db->QueryInt("SELECT count(*) FROM keystrings WHERE cjdt1 IS NULL"), 0);
}

// The pass line tells what was asked, answered and stored; a pass that no
// service answered fails the command.
TEST_F(CollectCliTest, ThePassLineCountsTheWorkAndNoAnswerExitsWithOne) {
  struct Case {
    bool reachable;
    int exitCode;
    std::string passLine;
  };
  const std::vector<Case> cases = {
      {false, 1, "pass 1: nothing answered (asked 9, answered 0, stored 0)"},
      {true, 0, "pass 1: worked (asked 9, answered 9, stored 30)"},
  };
  for (const auto& c : cases) {
    // No fake service listens at this address, so every request fails and the pass reports nothing
    // answered.
    PointServicesAt(c.reachable ? web.Url("") : "http://127.0.0.1:9");
    const std::string errors = folder.Path() + "errors.txt";
    const pid_t child = StartCollect(folder.Path(), errors);
    ASSERT_GT(child, 0);
    EXPECT_EQ(WaitCli(child), c.exitCode) << c.passLine;
    std::ifstream in(errors);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Matching the trailing newline makes the whole pass line match, not a prefix of a longer one.
    EXPECT_NE(text.find(c.passLine + "\n"), std::string::npos) << text;
  }
}

// A pass with nothing to ask (its services switched off, keywords of quotes
// only) did not fail.
TEST_F(CollectCliTest, APassWithNothingToAskExitsWithZero) {
  struct Case {
    std::string line;
    std::vector<std::string> changes; // SQL that leaves the line nothing to ask
  };
  // Changes are never undone between cases, so later lines run on a folder already changed by
  // earlier ones. The third case leaves every keyword as quotes only.
  const std::vector<Case> cases = {
      {"bbsthread", {"UPDATE sysset SET tieba=0, weibo=0, bbs=0, news=0"}},
      {"downloadthread", {"UPDATE sysset SET news=0, blog=0"}},
      {"userdefinethread",
       {"INSERT INTO websource (webname, website, newstype, idepth) VALUES ('甲网', 'http://www.jia.com/', "
        "'新闻', 0)",
        "UPDATE keystrings SET keyword='\"\"'"}},
  };
  for (const auto& c : cases) {
    for (const auto& change : c.changes)
      folder.Db().Execute(change);
    const std::string errors = folder.Path() + "errors.txt";
    const pid_t child = StartCollect(folder.Path(), errors, {"--line", c.line});
    ASSERT_GT(child, 0);
    EXPECT_EQ(WaitCli(child), 0) << c.line;
    std::ifstream in(errors);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("pass 1: nothing to do (asked 0, answered 0, stored 0)\n"), std::string::npos)
        << c.line << ": " << text;
  }
  // Across all three cases, no request reached the fake server.
  EXPECT_TRUE(web.Requests().empty());
}

// Line two from the command line: two passes over the Tieba and microblog
// searches store each item once and stamp every keyword.
TEST_F(CollectCliTest, LineTwoPassesStoreEachItemOnce) {
  folder.Db().Execute("UPDATE sysset SET tieba=1, weibo=1, bbs=0, news=0");
  // Line two reads the tieba and baidu hosts from news.ini; the news services are switched off
  // above.
  std::ofstream(folder.Path() + "news.ini", std::ios::trunc)
      << "[hosts]\ntieba=" << web.Url("/tieba") << "\nbaidu=" << web.Url("/bd") << "\n";
  const std::string recent = text::FormatDateTime(std::chrono::system_clock::now() - std::chrono::hours(1));
  web.Set("tieba", 1,
          testing::PageTieba({{"/p/1", "甲醇期货夜盘大涨", "期货", recent, "甲"},
                              {"/p/2", "乙烯装置检修消息汇总", "化工", recent, "乙"}}));
  web.Set("baiduwb", 1,
          testing::PageMicroblog({{web.Url("/w/1"), "丙烷进口价格下调", "新浪微博", "5分钟前", ""},
                                  {web.Url("/w/2"), "甲醇港口库存创新高", "新浪微博", "2小时前", ""}},
                                 false));
  const std::string errors = folder.Path() + "errors.txt";
  const pid_t child = StartCollect(folder.Path(), errors, {"--line", "bbsthread", "--passes", "2"});
  ASSERT_GT(child, 0);
  EXPECT_EQ(WaitCli(child), 0);
  // Two passes over the same pages still give one row per tieba post.
  EXPECT_EQ(Count("SELECT count(*) FROM newstab WHERE newstype='贴吧'"), 2);
  EXPECT_EQ(Count("SELECT count(*) FROM newstab WHERE newstype='微博'"), 2);
  // Every keyword carries the cjdt2 stamp after the run.
  EXPECT_EQ(Count("SELECT count(*) FROM keystrings WHERE cjdt2 IS NULL"), 0);
  // Tieba is asked once per keyword in each of the two passes: 2 × 3 = 6 requests.
  EXPECT_EQ(web.Requests("tieba").size(), 2 * kKeywords.size());
}

} // namespace
} // namespace lanshan::collect

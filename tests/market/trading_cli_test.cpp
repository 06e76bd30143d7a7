// lanshan-cli trading, run as users and scripts run it.
#include "core/store/database.h"
#include "idle_program.h"
#include "market_test_support.h"
#include "support/cli_child.h"
#include "support/table_cases.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace lanshan::market::testing {
namespace {

using ::lanshan::testing::ShellQuote;

// Each test creates a fresh data folder with init, writes an idle program under a unique name into
// work_, and stores its path in sysset.jysoft, the setting the trading command reads.
class TradingCliTest : public ::testing::Test, protected ::lanshan::testing::CliOutput {
protected:
  void SetUp() override {
    // init has to create news.mdb before SetProgram opens it, so a failed init stops the test
    // here.
    ASSERT_EQ(Run("init " + ShellQuote(Dir())), 0) << err_;
    WriteIdleProgram(program_);
    SetProgram(program_);
  }
  int Run(const std::string& args) { return RunIn(work_.File(""), args); }
  void SetProgram(const std::string& jysoft) {
    store::Database db(dir_.File("news.mdb"));
    db.Execute("UPDATE sysset SET jysoft=?", jysoft);
  }
  std::string Dir() const { return dir_.path(); }

  TempFolder work_;
  TempFolder dir_;
  // Members are initialised in declaration order, so work_ and name_ exist before cleanup_ and
  // program_ use them. The unique name keeps PidsNamed from seeing other tests' processes.
  std::string name_ = UniqueProgramName();
  CopiesCleanup cleanup_{name_};
  std::string program_ = work_.File(name_);
};

TEST_F(TradingCliTest, StartsOnceThenClosesEveryCopy) {
  // The first start launches one copy and prints its pid. The second start finds that copy and
  // reports it as running, without starting another.
  ASSERT_EQ(Run("trading " + ShellQuote(Dir()) + " start"), 0) << err_;
  ASSERT_TRUE(WaitFor([&] { return PidsNamed(name_).size() == 1; }));
  const std::string pid = std::to_string(PidsNamed(name_)[0]);
  EXPECT_EQ(out_, "已启动交易软件: " + pid + "\n");

  ASSERT_EQ(Run("trading " + ShellQuote(Dir()) + " start"), 0) << err_;
  EXPECT_EQ(out_, "交易软件已在运行: " + pid + "\n");
  EXPECT_EQ(PidsNamed(name_).size(), 1u);

  // One more copy of program_ plus a same-named program in another folder gives three processes
  // with the name. close ends only the two copies, printing 2, and a second close ends none.
  ASSERT_GT(StartDetached(program_).pid, 0);
  // Same name, other file: the copies' process name and argv[0], no copy.
  const std::string stranger = dir_.File(name_);
  WriteIdleProgram(stranger);
  const pid_t strangerPid = StartDetached(stranger).pid;
  ASSERT_TRUE(WaitFor([&] { return PidsNamed(name_).size() == 3; }));
  ASSERT_EQ(Run("trading " + ShellQuote(Dir()) + " close"), 0) << err_;
  EXPECT_EQ(out_, "关闭交易软件进程: 2\n");
  EXPECT_TRUE(WaitFor([&] { return PidsNamed(name_) == std::vector<pid_t>{strangerPid}; }));
  ASSERT_EQ(Run("trading " + ShellQuote(Dir()) + " close"), 0) << err_;
  EXPECT_EQ(out_, "关闭交易软件进程: 0\n");
  EXPECT_EQ(PidsNamed(name_), std::vector<pid_t>{strangerPid});
}

TEST_F(TradingCliTest, SaysWhyTheProgramCannotBeUsed) {
  // With an empty setting, start fails with 1 and close exits 0 with no output at all.
  SetProgram("");
  EXPECT_EQ(Run("trading " + ShellQuote(Dir()) + " start"), 1);
  EXPECT_EQ(err_, "请先在系统设置中设置交易软件!\n");
  EXPECT_EQ(Run("trading " + ShellQuote(Dir()) + " close"), 0);
  EXPECT_EQ(out_ + err_, "");

  // A launcher is neither started nor closed.
  SetProgram("/bin/sh");
  for (const char* action : {" start", " close"}) {
    EXPECT_EQ(Run("trading " + ShellQuote(Dir()) + action), 1);
    EXPECT_EQ(err_, "交易软件:/bin/sh是启动器、解释器或脚本，不是交易程序本身，请直接选择交易程序文件!\n");
  }

  // A missing file makes close exit 1 with its message, and nothing runs under the name.
  SetProgram(work_.File("gone"));
  EXPECT_EQ(Run("trading " + ShellQuote(Dir()) + " close"), 1);
  EXPECT_EQ(err_, "交易软件:" + work_.File("gone") + "不存在，请先在系统设置中设置交易软件!\n");
  EXPECT_TRUE(PidsNamed(name_).empty());
}

struct UsageCase {
  const char* name;
  const char* args;
};

const UsageCase kUsageCases[] = {
    {"NoFolder", "trading"},
    {"NoAction", "trading DIR"},
    {"UnknownAction", "trading DIR stop"},
    {"ExtraArgument", "trading DIR start now"},
};

class TradingCliUsageTest : public TradingCliTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(TradingCliUsageTest, WrongArgumentsShowTheUsage) {
  std::string args = GetParam().args;
  // The DIR placeholder becomes the quoted data folder. Every malformed command line exits 2,
  // prints the usage and starts nothing.
  if (const std::size_t at = args.find("DIR"); at != std::string::npos)
    args.replace(at, 3, ShellQuote(Dir()));
  EXPECT_EQ(Run(args), 2);
  EXPECT_NE(err_.find("lanshan-cli trading DIR start"), std::string::npos) << err_;
  EXPECT_TRUE(PidsNamed(name_).empty());
}

INSTANTIATE_TEST_SUITE_P(Arguments, TradingCliUsageTest, ::testing::ValuesIn(kUsageCases),
                         test_support::CaseName);

} // namespace
} // namespace lanshan::market::testing

// The trading-program keys in the main window: ToolButton12/N25/F1 and
// ToolButton14/N26/F12, with a stand-in process table and desktop.
#include "core/market/trading_program.h"
#include "gui/app/main_window.h"
#include "gui/market/trading_commands.h"
#include "gui/market/x11_top_level_windows.h"
#include "gui_test_support.h"
#include "market/market_test_support.h"

#include <QAction>
#include <QListWidget>
#include <QWebEngineView>

#include <sys/stat.h>

#include <filesystem>
#include <map>

namespace lanshan::gui::testing {
namespace {

class FakeProcesses : public market::ProcessTable {
public:
  std::vector<market::RunningProcess> List() override { return list; }
  bool Kill(pid_t pid) override {
    killed.push_back(pid);
    return true;
  }
  market::StartedProgram Start(const std::string& program) override {
    started.push_back(program);
    return {4242, {}};
  }
  std::vector<market::RunningProcess> list;
  std::vector<pid_t> killed;
  std::vector<std::string> started;
};

// Holds references to the fixture's maps, so setting shown_[pid] after this object exists still
// changes what it finds.
class FakeWindows : public market::TopLevelWindows {
public:
  explicit FakeWindows(std::map<pid_t, market::WindowId>& shown, std::vector<market::WindowId>& activated)
      : shown_(shown), activated_(activated) {}
  // count is checked first so an unknown pid gives 0 without adding an entry to the map.
  market::WindowId FindShownWindow(pid_t pid) override { return shown_.count(pid) ? shown_[pid] : 0; }
  bool Activate(market::WindowId window) override {
    activated_.push_back(window);
    return true;
  }

private:
  std::map<pid_t, market::WindowId>& shown_;
  std::vector<market::WindowId>& activated_;
};

class TradingWindowTest : public ::testing::Test {
protected:
  // The database is set up in its own scope, so it is closed before the window opens it; prepare
  // runs in that scope too. With standIns false, the window keeps its own process table and window
  // opener.
  std::unique_ptr<TfrmMain> StartWindow(const std::string& jysoft, bool showstock = true,
                                        const std::function<void(store::Database&)>& prepare = {},
                                        bool standIns = true) {
    {
      auto db = folder_.CreateDatabase();
      db->Execute("update sysset set jysoft=?, showstock=?", jysoft, showstock ? 1 : 0);
      if (prepare) prepare(*db);
    }
    auto window = std::make_unique<TfrmMain>(folder_.Path(), prompts_);
    window->SetProgramEnder([] {});
    window->SetLinkOpener([](const QString&, const QString&) {});
    EXPECT_EQ(window->InitSystem(), TfrmMain::StartState::Running);
    if (!standIns) return window;
    window->Trading().SetProcessTable(processes_);
    // Each call makes a new FakeWindows, but every one shares shown_ and activated_, so the tests
    // can read them across presses.
    window->Trading().SetWindowsOpener([this]() -> std::unique_ptr<market::TopLevelWindows> {
      return std::make_unique<FakeWindows>(shown_, activated_);
    });
    return window;
  }
  static QAction* Command(TfrmMain& window, const char* name) {
    return window.findChild<QAction*>(QString::fromLatin1(name));
  }
  // A program file (never run here: the process table is a stand-in).
  std::string Program() {
    // The file is given the ELF header bytes and mode 0755, so it passes as a program file without
    // ever being run.
    const std::string path = folder_.File("TdxW");
    folder_.WriteText("TdxW", "\x7f"
                              "ELF");
    ::chmod(path.c_str(), 0755);
    return path;
  }
  // This calls Program again, which rewrites the same file. The process list then holds the
  // resolved path, while jysoft holds the path as it was made.
  std::string RealProgram() { return std::filesystem::canonical(Program()).string(); }
  // The window in front with the focus, as a key press finds it.
  static void Focus(TfrmMain& window) {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }

  ProgramFolder folder_;
  ScriptedPrompts prompts_;
  FakeProcesses processes_;
  std::map<pid_t, market::WindowId> shown_;
  std::vector<market::WindowId> activated_;
};

// Cases: no program set, a missing file, and a folder. All four commands stay enabled in each
// case; pressing one tells what is wrong instead of acting.
TEST_F(TradingWindowTest, CommandsAreEnabledAndSayWhatStandsInTheWay) {
  const ProgramFolder places; // outlives the program folders made below
  const std::string missing = places.File("交易 'soft'.exe");
  const std::string folder = places.StdPath() + "image";
  const struct {
    std::string jysoft;
    QString startMessage;
    QString closeMessage; // empty: closing says nothing
  } cases[] = {
      {"", QStringLiteral("请先在系统设置中设置交易软件!"), QString()},
      {missing, QString::fromStdString("交易软件:" + missing + "不存在，请先在系统设置中设置交易软件!"),
       QString::fromStdString("交易软件:" + missing + "不存在，请先在系统设置中设置交易软件!")},
      {folder,
       QString::fromStdString("交易软件:" + folder + "不是可执行的程序，请先在系统设置中设置交易软件!"),
       QString::fromStdString("交易软件:" + folder + "不是可执行的程序，请先在系统设置中设置交易软件!")},
  };
  // Each pair of commands is triggered once each, so each expected message appears twice.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.jysoft);
    prompts_.informed.clear();
    // A fresh folder gives each case a new database, while places keeps the paths it names alive.
    folder_ = ProgramFolder();
    auto window = StartWindow(c.jysoft);
    for (const char* name : {"ToolButton12", "N25", "ToolButton14", "N26"})
      EXPECT_TRUE(Command(*window, name)->isEnabled()) << name;
    Command(*window, "ToolButton12")->trigger();
    Command(*window, "N25")->trigger();
    EXPECT_EQ(prompts_.informed, QStringList({c.startMessage, c.startMessage}));
    prompts_.informed.clear();
    Command(*window, "ToolButton14")->trigger();
    Command(*window, "N26")->trigger();
    EXPECT_EQ(prompts_.informed,
              c.closeMessage.isEmpty() ? QStringList() : QStringList({c.closeMessage, c.closeMessage}));
  }
  // No case may reach the process table.
  EXPECT_TRUE(processes_.started.empty());
  EXPECT_TRUE(processes_.killed.empty());
}

TEST_F(TradingWindowTest, F1AndF12WorkFromTheWindowAndItsBrowser) {
  const std::string program = Program();
  // Process 78 shares the "TdxW" field with 77 but runs bash; the checks below expect only 77 to
  // be activated or killed.
  processes_.list = {{77, RealProgram(), "TdxW", "TdxW"}, {78, "/usr/bin/bash", "TdxW", "bash"}};
  auto window = StartWindow(program);
  Focus(*window);
  auto* view = window->findChild<QWebEngineView*>(QStringLiteral("EmbeddedWB1"));

  // A copy without a shown window: a new one is started.
  QTest::keyClick(window.get(), Qt::Key_F1);
  EXPECT_EQ(processes_.started, std::vector<std::string>{program});
  // Its window is shown now: brought forward, from the browser too.
  shown_[77] = 5;
  view->setFocus();
  // Keys reach the view's focus proxy when it has one, so that is the widget the press is sent to.
  QWidget* browserFocus = view->focusProxy() ? view->focusProxy() : view;
  QTest::keyClick(browserFocus, Qt::Key_F1);
  EXPECT_EQ(activated_, std::vector<market::WindowId>{5});
  EXPECT_EQ(processes_.started.size(), 1u);

  QTest::keyClick(browserFocus, Qt::Key_F12);
  EXPECT_EQ(processes_.killed, std::vector<pid_t>{77});
  QTest::keyClick(window.get(), Qt::Key_F12);
  EXPECT_EQ(processes_.killed, (std::vector<pid_t>{77, 77}));
  EXPECT_TRUE(prompts_.informed.isEmpty());
}

TEST_F(TradingWindowTest, KeysDoNothingWhileStockToolsAreOff) {
  processes_.list = {{77, RealProgram(), "TdxW", "TdxW"}};
  // showstock is off, so both keys must leave the process table alone.
  auto window = StartWindow(Program(), false);
  Focus(*window);
  QTest::keyClick(window.get(), Qt::Key_F1);
  QTest::keyClick(window.get(), Qt::Key_F12);
  EXPECT_TRUE(processes_.started.empty());
  EXPECT_TRUE(processes_.killed.empty());
}

TEST_F(TradingWindowTest, ClosingFromAnOutsidePageFirstShowsMyNews) {
  processes_.list = {{77, RealProgram(), "TdxW", "TdxW"}};
  auto window = StartWindow(Program(), true, [](store::Database& db) {
    db.Execute("update sysset set pageopenstyle='系统内部'");
    db.Execute("insert into weblink(webname, website) values('本机', 'http://127.0.0.1:1/')");
  });
  auto* list = window->findChild<QListWidget*>(QStringLiteral("ListView1"));
  list->setCurrentItem(list->item(0));
  // With the link selected and pages opening inside, N6 turns the view to Outside; N26 must bring
  // back the Portal before it kills 77.
  Command(*window, "N6")->trigger();
  ASSERT_EQ(window->View().viewKind, pages::ViewState::Outside);

  Command(*window, "N26")->trigger();
  EXPECT_EQ(window->View().viewKind, pages::ViewState::Portal);
  EXPECT_EQ(processes_.killed, std::vector<pid_t>{77});
}

// The machine's processes and the X display the test runs on: a stand-in
// program with a window, under a name no other process has.
TEST_F(TradingWindowTest, RealProgramIsStartedOnceThenClosed) {
  using market::testing::PidsNamed;
  using market::testing::WaitFor;
  // A name no other process has, so PidsNamed counts only copies this test starts.
  const std::string name = market::testing::UniqueProgramName();
  market::testing::CopiesCleanup cleanup(name);
  const std::string program = folder_.File(name.c_str());
  std::filesystem::copy_file(TRADING_WINDOW_PROGRAM, program);
  auto window = StartWindow(program, true, {}, false);
  Focus(*window);

  QTest::keyClick(window.get(), Qt::Key_F1);
  ASSERT_TRUE(WaitFor([&] { return PidsNamed(name).size() == 1; }));
  const pid_t copy = PidsNamed(name)[0];
  auto windows = X11TopLevelWindows::Open();
  ASSERT_NE(windows, nullptr);
  // Waits until the copy's window is shown, so N25 finds that window rather than starting a second
  // copy.
  ASSERT_TRUE(WaitFor([&] { return windows->FindShownWindow(copy) != 0; }));

  Command(*window, "N25")->trigger();
  // Still the one copy: N25 did not start another.
  EXPECT_EQ(PidsNamed(name), std::vector<pid_t>{copy});
  Command(*window, "N26")->trigger();
  EXPECT_TRUE(WaitFor([&] { return PidsNamed(name).empty(); }));
  EXPECT_TRUE(prompts_.informed.isEmpty());
}

} // namespace
} // namespace lanshan::gui::testing

// The collector lines with stand-in passes: start order, the bk0 gate, pauses,
// the new-keyword collector and stopping. Waits are on conditions only.
#include "core/collect/collector_lines.h"

#include "settings/temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace lanshan::collect {
namespace {

using namespace std::chrono_literals;

// Upper bound for every wait below, so a line that never reaches the expected state fails the test
// instead of hanging it.
constexpr auto kGenerousLimit = 60s;
// The bk0 value the tests treat as limiting collection to custom sources: with it, the download
// and bbs lines refuse to start and, once running, end.
const std::string kCustomOnly = "仅限自定义信息源网站";

// What the stand-in passes saw, shared with the test thread.
class Journal {
public:
  // Each call adds one to the line's count and appends its value, so Values lists one entry per
  // note in call order; the notify comes after the lock is released.
  void Note(const std::string& line, int value = 0) {
    {
      std::lock_guard lock(mutex_);
      ++counts_[line];
      values_[line].push_back(value);
    }
    changed_.notify_all();
  }
  int Count(const std::string& line) const {
    std::lock_guard lock(mutex_);
    auto found = counts_.find(line);
    return found == counts_.end() ? 0 : found->second;
  }
  std::vector<int> Values(const std::string& line) const {
    std::lock_guard lock(mutex_);
    auto found = values_.find(line);
    return found == values_.end() ? std::vector<int>{} : found->second;
  }
  // The map's operator[] adds a zero entry for a line not seen yet, which is harmless under the
  // lock; returns false only when kGenerousLimit passes first.
  bool WaitForCount(const std::string& line, int atLeast) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kGenerousLimit, [&] { return counts_[line] >= atLeast; });
  }

private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::string, int> counts_;
  std::map<std::string, std::vector<int>> values_;
};

// A gate the test opens; passes wait on it or on their stop token.
class Gate {
public:
  // Once open the gate stays open, so every later WaitOpen returns at once and passes waiting on
  // it turn into plain loops.
  void Open() {
    {
      std::lock_guard lock(mutex_);
      open_ = true;
    }
    changed_.notify_all();
  }
  // Returns true when the gate opened and false when the stop token ended the wait first; the
  // stop_token overload of wait needs condition_variable_any.
  bool WaitOpen(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, stop, [&] { return open_; });
    return open_;
  }

private:
  std::mutex mutex_;
  std::condition_variable_any changed_;
  bool open_ = false;
};

// Polls a state that has no notification of its own, within a generous limit.
bool Eventually(const std::function<bool()>& condition) {
  // Checks every millisecond; used for Running and State, which the lines report without any
  // notification.
  const auto until = std::chrono::steady_clock::now() + kGenerousLimit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// Status texts and monitor lines, kept for the test thread.
class NotedEvents final : public CollectorEvents {
public:
  void MonitorLine(const std::string& lineName, const std::string& text) override {
    std::lock_guard lock(mutex_);
    texts_.push_back(lineName + "|" + text);
  }
  // Monitoring every line makes the lines emit their monitor texts, so tests see them next to the
  // status texts in one ordered list.
  bool Monitoring(const std::string&) const override { return true; }
  void StatusText(const std::string& text) override {
    std::lock_guard lock(mutex_);
    texts_.push_back("status|" + text);
  }
  std::vector<std::string> Texts() const {
    std::lock_guard lock(mutex_);
    return texts_;
  }

private:
  mutable std::mutex mutex_;
  std::vector<std::string> texts_;
};

// Leaves every other field at its default.
settings::Settings WithScope(const std::string& bk0) {
  settings::Settings s;
  s.bk0 = bk0;
  return s;
}

class SchedulerTest : public ::testing::Test {
protected:
  // Creates the database file once, so the connections the lines open later, without
  // CreateIfMissing, find it.
  SchedulerTest() { store::Database(dir_.File("news.mdb"), store::Database::OpenMode::CreateIfMissing); }

  std::unique_ptr<CollectorLines> MakeLines(std::chrono::milliseconds pause = 1h) {
    CollectorLines::Options options;
    // Each opened connection is noted in opened_, so tests count connections per pass.
    options.openConnection = [this] {
      opened_.Note("open");
      return std::make_unique<store::Database>(dir_.File("news.mdb"));
    };
    // The default pause of an hour means a paused line only moves on through StopAll or
    // EndCurrentPass within a test.
    options.idlePause = pause;
    options.lineStarted = [this](const std::string& name) { started_.push_back(name); };
    return std::make_unique<CollectorLines>(settings_, events_, std::move(options));
  }

  // A pass that notes itself and returns the given result, slowed a little so
  // back-to-back passes do not flood the journal.
  PassFunction Returning(const std::string& line, PassResult result) {
    return [this, line, result](CollectorContext& context) {
      journal_.Note(line);
      // A Worked pass waits 1ms on a predicate that is never true, so it ends by timeout or early
      // when stop is requested; other results return at once.
      if (result == PassResult::Worked) {
        std::mutex mutex;
        std::condition_variable_any idle;
        std::unique_lock lock(mutex);
        idle.wait_for(lock, context.stop, 1ms, [] { return false; });
      }
      return result;
    };
  }

  // A pass that works until it is asked to stop, checking between "entries".
  PassFunction UntilStopped(const std::string& line) {
    return [this, line](CollectorContext& context) {
      journal_.Note(line);
      gate_.WaitOpen(context.stop);
      // Once the gate is open the pass returns Worked at once, so the line keeps starting new
      // passes until stopped.
      return context.stop.stop_requested() ? PassResult::Stopped : PassResult::Worked;
    };
  }

  TempDir dir_;
  settings::SettingsStore settings_;
  SilentEvents events_;
  Journal journal_;
  Journal opened_;
  Gate gate_;
  std::vector<std::string> started_; // written under the lines' start lock, read after StopAll
};

TEST_F(SchedulerTest, FirstStartRunsEveryLineInOrder) {
  auto lines = MakeLines();
  for (const char* name : kLineNames)
    lines->SetPass(name, UntilStopped(name));
  lines->StartAll();
  for (const char* name : kLineNames)
    ASSERT_TRUE(journal_.WaitForCount(name, 1)) << name;
  for (const char* name : kLineNames)
    EXPECT_TRUE(lines->Running(name)) << name;
  lines->StopAll();
  // StartAll starts the lines in this order, as recorded by lineStarted.
  EXPECT_EQ(started_, (std::vector<std::string>{"downloadthread", "webthread", "bbsthread",
                                                "userdefinethread", "orderthread"}));
  for (const char* name : kLineNames)
    EXPECT_FALSE(lines->Running(name)) << name;
}

TEST_F(SchedulerTest, CustomSourcesOnlyKeepsLinesOneAndTwoIdle) {
  settings_.Publish(WithScope(kCustomOnly));
  auto lines = MakeLines();
  for (const char* name : kLineNames)
    lines->SetPass(name, UntilStopped(name));
  lines->StartAll();
  // Under the custom-only scope these two lines neither start through StartAll nor through a
  // direct start.
  EXPECT_FALSE(lines->StartCollector(kDownloadLineName));
  EXPECT_FALSE(lines->StartCollector(kBbsLineName));
  for (const char* name : {kWebLineName, kUserDefineLineName, kOrderLineName})
    ASSERT_TRUE(journal_.WaitForCount(name, 1)) << name;
  lines->StopAll();
  EXPECT_EQ(started_, (std::vector<std::string>{"webthread", "userdefinethread", "orderthread"}));
  EXPECT_EQ(journal_.Count(kDownloadLineName), 0);
  EXPECT_EQ(journal_.Count(kBbsLineName), 0);
}

TEST_F(SchedulerTest, ScopeChangeEndsLinesOneAndTwoWithoutComingBack) {
  auto lines = MakeLines();
  lines->SetPass(kDownloadLineName, Returning(kDownloadLineName, PassResult::Worked));
  lines->SetPass(kBbsLineName, Returning(kBbsLineName, PassResult::Worked));
  lines->SetPass(kWebLineName, Returning(kWebLineName, PassResult::Worked));
  lines->StartAll();
  // Two passes each show these lines looping before the scope changes.
  ASSERT_TRUE(journal_.WaitForCount(kDownloadLineName, 2));
  ASSERT_TRUE(journal_.WaitForCount(kBbsLineName, 2));

  settings_.Publish(WithScope(kCustomOnly));
  ASSERT_TRUE(
      Eventually([&] { return !lines->Running(kDownloadLineName) && !lines->Running(kBbsLineName); }));
  const int downloadPasses = journal_.Count(kDownloadLineName);
  const int bbsPasses = journal_.Count(kBbsLineName);

  // Back to every website: the ended lines stay ended while the others go on.
  settings_.Publish(WithScope(kEveryWebsite));
  const int webPasses = journal_.Count(kWebLineName);
  // Five further web passes give the ended lines time to come back if republishing the wider scope
  // restarted them; it does not.
  ASSERT_TRUE(journal_.WaitForCount(kWebLineName, webPasses + 5));
  EXPECT_FALSE(lines->Running(kDownloadLineName));
  EXPECT_FALSE(lines->Running(kBbsLineName));
  EXPECT_EQ(journal_.Count(kDownloadLineName), downloadPasses);
  EXPECT_EQ(journal_.Count(kBbsLineName), bbsPasses);

  // Only a new start brings a line back.
  EXPECT_TRUE(lines->StartCollector(kDownloadLineName));
  EXPECT_TRUE(journal_.WaitForCount(kDownloadLineName, downloadPasses + 1));
  lines->StopAll();
}

TEST_F(SchedulerTest, StoppedLinesStartOnlyOnceStartsAreAllowedAgain) {
  auto lines = MakeLines();
  lines->SetPass(kWebLineName, UntilStopped(kWebLineName));
  // The web line alone is started here; StopAll then refuses further starts until AllowStarts.
  ASSERT_TRUE(lines->StartCollector(kWebLineName));
  ASSERT_TRUE(journal_.WaitForCount(kWebLineName, 1));
  lines->StopAll();
  EXPECT_FALSE(lines->StartCollector(kWebLineName));
  EXPECT_FALSE(lines->Running(kWebLineName));

  lines->AllowStarts();
  ASSERT_TRUE(lines->StartCollector(kWebLineName));
  EXPECT_TRUE(journal_.WaitForCount(kWebLineName, 2));
  lines->StopAll();
}

TEST_F(SchedulerTest, NothingToDoPausesBeforeTheNextPass) {
  auto lines = MakeLines(1h);
  lines->SetPass(kOrderLineName, Returning(kOrderLineName, PassResult::NothingToDo));
  ASSERT_TRUE(lines->StartCollector(kOrderLineName));
  ASSERT_TRUE(Eventually([&] { return lines->State(kOrderLineName) == LineState::Pausing; }));
  EXPECT_EQ(journal_.Count(kOrderLineName), 1);
  // A pausing line counts as running, so the start succeeds without a second pass.
  EXPECT_TRUE(lines->StartCollector(kOrderLineName)); // already running: nothing new
  EXPECT_EQ(journal_.Count(kOrderLineName), 1);
  lines->StopAll(); // interrupts the hour-long pause
  // StopAll wakes the line from its hour-long pause and leaves it Idle with no further pass.
  EXPECT_EQ(lines->State(kOrderLineName), LineState::Idle);
  EXPECT_EQ(journal_.Count(kOrderLineName), 1);
}

TEST_F(SchedulerTest, AfterThePauseTheLineGoesOn) {
  auto lines = MakeLines(2ms);
  lines->SetPass(kWebLineName, Returning(kWebLineName, PassResult::NothingToDo));
  ASSERT_TRUE(lines->StartCollector(kWebLineName));
  // With a 2ms pause, three passes show the line resuming after each NothingToDo.
  EXPECT_TRUE(journal_.WaitForCount(kWebLineName, 3));
  EXPECT_TRUE(lines->Running(kWebLineName));
  lines->StopAll();
}

TEST_F(SchedulerTest, LineOneThatGotNoAnswerPausesAndStays) {
  auto lines = MakeLines(1h);
  // NothingAnswered makes line one pause and stay running, unlike NothingToDo in the next test.
  lines->SetPass(kDownloadLineName, Returning(kDownloadLineName, PassResult::NothingAnswered));
  ASSERT_TRUE(lines->StartCollector(kDownloadLineName));
  ASSERT_TRUE(Eventually([&] { return lines->State(kDownloadLineName) == LineState::Pausing; }));
  EXPECT_EQ(journal_.Count(kDownloadLineName), 1);
  lines->StopAll();
  EXPECT_EQ(journal_.Count(kDownloadLineName), 1);
}

TEST_F(SchedulerTest, LineOneWithoutKeywordEndsWithoutSuccessor) {
  auto lines = MakeLines(2ms);
  // NothingToDo ends line one outright, with no pause and no next pass, while the web line keeps
  // going.
  lines->SetPass(kDownloadLineName, Returning(kDownloadLineName, PassResult::NothingToDo));
  lines->SetPass(kWebLineName, Returning(kWebLineName, PassResult::Worked));
  ASSERT_TRUE(lines->StartCollector(kDownloadLineName));
  ASSERT_TRUE(lines->StartCollector(kWebLineName));
  ASSERT_TRUE(Eventually([&] { return !lines->Running(kDownloadLineName); }));
  ASSERT_TRUE(journal_.WaitForCount(kWebLineName, journal_.Count(kWebLineName) + 5));
  EXPECT_EQ(journal_.Count(kDownloadLineName), 1);
  // An ended line starts again through StartCollector, giving its second pass.
  EXPECT_TRUE(lines->StartCollector(kDownloadLineName));
  EXPECT_TRUE(journal_.WaitForCount(kDownloadLineName, 2));
  lines->StopAll();
}

TEST_F(SchedulerTest, LostConnectionIsRetriedAfterThePause) {
  CollectorLines::Options options;
  options.openConnection = [this]() -> std::unique_ptr<store::Database> {
    opened_.Note("open");
    // Opening fails every time, so no pass runs; the line stays running and retries the connection
    // after each 2ms pause, three attempts here.
    return std::make_unique<store::Database>(dir_.File("missing/news.mdb")); // throws
  };
  options.idlePause = 2ms;
  CollectorLines lines(settings_, events_, std::move(options));
  lines.SetPass(kOrderLineName, Returning(kOrderLineName, PassResult::Worked));
  ASSERT_TRUE(lines.StartCollector(kOrderLineName));
  ASSERT_TRUE(opened_.WaitForCount("open", 3));
  EXPECT_TRUE(lines.Running(kOrderLineName));
  lines.StopAll();
  EXPECT_EQ(journal_.Count(kOrderLineName), 0);
}

TEST_F(SchedulerTest, EachPassOpensItsOwnConnection) {
  auto lines = MakeLines();
  lines->SetPass(kOrderLineName, [this](CollectorContext& context) {
    journal_.Note(kOrderLineName, static_cast<int>(context.db.QueryInt("SELECT 7")));
    // The note comes before the count, so the third pass sees 3 and returns NothingToDo, leaving
    // the line pausing after exactly three connections.
    return journal_.Count(kOrderLineName) >= 3 ? PassResult::NothingToDo : PassResult::Worked;
  });
  ASSERT_TRUE(lines->StartCollector(kOrderLineName));
  ASSERT_TRUE(Eventually([&] { return lines->State(kOrderLineName) == LineState::Pausing; }));
  // Each of the three passes got a working connection of its own.
  EXPECT_EQ(journal_.Values(kOrderLineName), (std::vector<int>{7, 7, 7}));
  EXPECT_EQ(opened_.Count("open"), 3);
  lines->StopAll();
}

TEST_F(SchedulerTest, ABrokenPassIsRetriedLikeAFailedOne) {
  auto lines = MakeLines(2ms);
  lines->SetPass(kUserDefineLineName, [this](CollectorContext&) -> PassResult {
    journal_.Note(kUserDefineLineName);
    // A pass that throws is treated like a failed one: the line keeps running and retries after
    // the pause.
    throw store::DatabaseError("disk I/O error");
  });
  ASSERT_TRUE(lines->StartCollector(kUserDefineLineName));
  EXPECT_TRUE(journal_.WaitForCount(kUserDefineLineName, 3));
  lines->StopAll();
}

TEST_F(SchedulerTest, TheBuiltSiteSearchRunsWhateverTheScopeAndPausesWhenItFails) {
  settings_.Publish(WithScope(kCustomOnly));
  auto lines = MakeLines();
  // InstallBuiltPasses registers the real passes; the custom-only scope does not keep the
  // user-define line from starting.
  InstallBuiltPasses(*lines);
  // The folder has no tables: the pass cannot read its lists and the line waits.
  ASSERT_TRUE(lines->StartCollector(kUserDefineLineName));
  ASSERT_TRUE(Eventually([&] { return lines->State(kUserDefineLineName) == LineState::Pausing; }));
  // One connection and then a pause: the failing pass does not retry at once.
  EXPECT_EQ(opened_.Count("open"), 1);
  lines->StopAll();
}

TEST_F(SchedulerTest, TheBuiltSubscriptionCrawlerRunsWhateverTheScopeAndPausesWhenItFails) {
  settings_.Publish(WithScope(kCustomOnly));
  auto lines = MakeLines();
  InstallBuiltPasses(*lines);
  // The folder has no tables: the pass cannot read the subscribed pages and the line waits.
  ASSERT_TRUE(lines->StartCollector(kOrderLineName));
  ASSERT_TRUE(Eventually([&] { return lines->State(kOrderLineName) == LineState::Pausing; }));
  EXPECT_EQ(opened_.Count("open"), 1);
  lines->StopAll();
}

TEST_F(SchedulerTest, LinesWithoutPassStartNothing) {
  auto lines = MakeLines();
  EXPECT_FALSE(lines->StartCollector(kBbsLineName));
  // StartCollector returns false for an unknown name, while SetPass throws invalid_argument for
  // it.
  EXPECT_FALSE(lines->StartCollector("nosuchthread"));
  EXPECT_THROW(lines->SetPass("nosuchthread", Returning("x", PassResult::Worked)), std::invalid_argument);
  // StartAll skips lines without a pass and opens no connection.
  lines->StartAll();
  for (const char* name : kLineNames)
    EXPECT_FALSE(lines->Running(name)) << name;
  EXPECT_EQ(opened_.Count("open"), 0);
}

TEST_F(SchedulerTest, NewKeywordCollectorNeverRunsTwice) {
  auto lines = MakeLines();
  // Without a registered pass the new-keyword collector does not start.
  EXPECT_FALSE(lines->StartNewKeyCollector(1)); // no pass registered
  lines->SetNewKeyPass([this](CollectorContext& context, int keywordCount) {
    journal_.Note("newkey", keywordCount);
    gate_.WaitOpen(context.stop);
    return PassResult::Worked;
  });
  EXPECT_EQ(lines->CollectorState(), NewKeyState::NeverStarted);
  ASSERT_TRUE(lines->StartNewKeyCollector(1));
  EXPECT_EQ(lines->CollectorState(), NewKeyState::Running);
  ASSERT_TRUE(journal_.WaitForCount("newkey", 1));
  // Refused while running, so the count 2 never reaches the pass.
  EXPECT_FALSE(lines->StartNewKeyCollector(2));
  gate_.Open();
  ASSERT_TRUE(Eventually([&] { return lines->CollectorState() == NewKeyState::Ended; }));
  // After Ended the collector starts again with the new count, so the pass saw 1 and then 3.
  ASSERT_TRUE(lines->StartNewKeyCollector(3));
  ASSERT_TRUE(journal_.WaitForCount("newkey", 2));
  lines->StopAll();
  EXPECT_EQ(journal_.Values("newkey"), (std::vector<int>{1, 3}));
}

TEST_F(SchedulerTest, StopAllJoinsEveryWorkerAndRefusesNewStarts) {
  auto lines = MakeLines();
  for (const char* name : kLineNames)
    lines->SetPass(name, UntilStopped(name));
  lines->SetNewKeyPass([this](CollectorContext& context, int) {
    journal_.Note("newkey");
    gate_.WaitOpen(context.stop);
    return PassResult::Stopped;
  });
  // All five lines and the new-keyword collector are held at the closed gate until StopAll.
  lines->StartAll();
  ASSERT_TRUE(lines->StartNewKeyCollector(1));
  for (const char* name : kLineNames)
    ASSERT_TRUE(journal_.WaitForCount(name, 1)) << name;
  ASSERT_TRUE(journal_.WaitForCount("newkey", 1));

  lines->StopAll();
  for (const char* name : kLineNames)
    EXPECT_EQ(lines->State(name), LineState::Idle) << name;
  EXPECT_EQ(lines->CollectorState(), NewKeyState::Ended);
  EXPECT_FALSE(lines->StartCollector(kOrderLineName));
  EXPECT_FALSE(lines->StartNewKeyCollector(1));
  // A second StopAll finds nothing left to stop.
  lines->StopAll(); // twice is harmless
}

TEST_F(SchedulerTest, StartsFromManyThreadsGiveOneWorkerPerLine) {
  auto lines = MakeLines();
  lines->SetPass(kOrderLineName, UntilStopped(kOrderLineName));
  {
    // The jthreads join at the end of the block, so all eight start calls have returned before the
    // waits below.
    std::vector<std::jthread> callers;
    for (int i = 0; i < 8; ++i)
      callers.emplace_back([&] { lines->StartCollector(kOrderLineName); });
  }
  ASSERT_TRUE(journal_.WaitForCount(kOrderLineName, 1));
  gate_.Open(); // further passes go straight through
  ASSERT_TRUE(journal_.WaitForCount(kOrderLineName, 3));
  lines->StopAll();
  // Eight concurrent starts recorded a single started line: one worker only.
  EXPECT_EQ(started_.size(), 1u);
}

// The system refuses the first thread asked for, then gives them again.
WorkerStarter RefusingOnce(std::atomic<int>& refused) {
  return [&refused](std::function<void(std::stop_token)> body) {
    // fetch_add returns the previous value, so only the first call throws; every later call gets a
    // real thread.
    if (refused.fetch_add(1) == 0)
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    return std::jthread(std::move(body));
  };
}

TEST_F(SchedulerTest, ALineWhoseThreadIsRefusedStaysStartableAndSaysSo) {
  NotedEvents noted;
  std::atomic<int> refused{0};
  CollectorLines::Options options;
  options.openConnection = [this] { return std::make_unique<store::Database>(dir_.File("news.mdb")); };
  options.idlePause = 1h;
  options.startWorker = RefusingOnce(refused);
  CollectorLines lines(settings_, noted, std::move(options));
  lines.SetPass(kOrderLineName, UntilStopped(kOrderLineName));

  bool started = true;
  // The refused thread is reported through events instead of an exception; the line stays Idle and
  // can be started again.
  EXPECT_NO_THROW(started = lines.StartCollector(kOrderLineName));
  EXPECT_FALSE(started);
  EXPECT_EQ(lines.State(kOrderLineName), LineState::Idle);
  // Both a status text and a monitor line for the refused line, in this order.
  EXPECT_EQ(noted.Texts(), (std::vector<std::string>{"status|无法创建采集线程：orderthread",
                                                     "orderthread|无法创建采集线程：orderthread"}));

  EXPECT_TRUE(lines.StartCollector(kOrderLineName));
  EXPECT_TRUE(journal_.WaitForCount(kOrderLineName, 1));
  lines.StopAll();
}

TEST_F(SchedulerTest, ARefusedNewKeywordCollectorCanStartLater) {
  NotedEvents noted;
  std::atomic<int> refused{0};
  CollectorLines::Options options;
  options.openConnection = [this] { return std::make_unique<store::Database>(dir_.File("news.mdb")); };
  options.startWorker = RefusingOnce(refused);
  CollectorLines lines(settings_, noted, std::move(options));
  lines.SetNewKeyPass([this](CollectorContext&, int keywordCount) {
    journal_.Note("newkey", keywordCount);
    return PassResult::Worked;
  });

  bool started = true;
  EXPECT_NO_THROW(started = lines.StartNewKeyCollector(1));
  EXPECT_FALSE(started);
  EXPECT_EQ(lines.CollectorState(), NewKeyState::NeverStarted);
  // Only a status text here: the new-keyword collector emits no monitor line.
  EXPECT_EQ(noted.Texts(), (std::vector<std::string>{"status|无法创建采集线程：newkeythread"}));

  EXPECT_TRUE(lines.StartNewKeyCollector(2));
  EXPECT_TRUE(journal_.WaitForCount("newkey", 1));
  lines.StopAll();
  // The refused start's count 1 never reached the pass; only the later start's 2 did.
  EXPECT_EQ(journal_.Values("newkey"), std::vector<int>{2});
}

// The settings row is read on each pass's own connection, before the scope
// gate: a value saved by another process reaches the next pass, and a scope
// saved without websites ends line one there.
TEST_F(SchedulerTest, SettingsSavedElsewhereReachTheNextPass) {
  // The shared store begins with the every-website scope, while the sysset row on disk holds days
  // 3 that each pass reloads through refreshSettings.
  settings::SettingsStore shared(WithScope(kEveryWebsite));
  {
    store::Database db(dir_.File("news.mdb"));
    db.Execute("CREATE TABLE sysset (bk0 TEXT, days INTEGER)");
    db.Execute("INSERT INTO sysset (bk0, days) VALUES (?, ?)", std::string(kEveryWebsite), 3);
  }
  CollectorLines::Options options;
  options.openConnection = [this] { return std::make_unique<store::Database>(dir_.File("news.mdb")); };
  options.idlePause = 1h;
  options.refreshSettings = ReloadSettingsInto(shared);
  CollectorLines lines(shared, events_, std::move(options));
  lines.SetPass(kDownloadLineName, [this](CollectorContext& context) {
    // Records the days value the pass sees in its context's settings.
    journal_.Note(kDownloadLineName, context.settings.Current()->days);
    return PassResult::Worked;
  });
  ASSERT_TRUE(lines.StartCollector(kDownloadLineName));
  ASSERT_TRUE(journal_.WaitForCount(kDownloadLineName, 1));
  EXPECT_EQ(journal_.Values(kDownloadLineName).front(), 3);

  store::Database other(dir_.File("news.mdb"));
  other.Execute("UPDATE sysset SET days=?", 7);
  // Each pass returns Worked, so the line loops and a later pass picks up the value another
  // connection saved.
  ASSERT_TRUE(Eventually([&] { return journal_.Values(kDownloadLineName).back() == 7; }));
  other.Execute("UPDATE sysset SET bk0=?", kCustomOnly);
  // A bk0 saved on disk ends line one at its next pass, and the shared store then holds the new
  // scope.
  ASSERT_TRUE(Eventually([&] { return !lines.Running(kDownloadLineName); }));
  EXPECT_EQ(shared.Current()->bk0, kCustomOnly);
  lines.StopAll();
}

} // namespace
} // namespace lanshan::collect

namespace lanshan::collect {
namespace {

// Ending a line's pass early because its list changed: the next pass starts
// at once (the hour-long pause never comes), and only that line is touched.
class EndCurrentPassTest : public SchedulerTest {
protected:
  // A pass that notes whether it was ended for a change (1) or not (0) once
  // it is asked to stop.
  PassFunction NotingHowItEnded(const std::string& line) {
    // Notes ":start" first, so tests can wait for the pass to be running; once woken, a value of 1
    // means endPass was requested and 0 means only the stop was.
    return [this, line](CollectorContext& context) {
      journal_.Note(line + ":start");
      gate_.WaitOpen(context.stop);
      journal_.Note(line, context.endPass.stop_requested() ? 1 : 0);
      return PassResult::Stopped;
    };
  }
};

TEST_F(EndCurrentPassTest, TheRunningPassEndsAndTheNextStartsAtOnce) {
  auto lines = MakeLines(1h);
  lines->SetPass(kWebLineName, NotingHowItEnded(kWebLineName));
  lines->SetPass(kOrderLineName, NotingHowItEnded(kOrderLineName));
  ASSERT_TRUE(lines->StartCollector(kWebLineName));
  ASSERT_TRUE(lines->StartCollector(kOrderLineName));
  ASSERT_TRUE(journal_.WaitForCount("webthread:start", 1));
  ASSERT_TRUE(journal_.WaitForCount("orderthread:start", 1));

  // The web pass ends with 1 and its next pass starts despite the hour-long pause; the three
  // connections are the first web pass, the order pass and the second web pass.
  EXPECT_TRUE(lines->EndCurrentPass(kWebLineName));
  ASSERT_TRUE(journal_.WaitForCount("webthread:start", 2));
  EXPECT_EQ(journal_.Values(kWebLineName), std::vector<int>{1});
  EXPECT_EQ(opened_.Count("open"), 3);          // the next pass has its own connection
  EXPECT_EQ(journal_.Count(kOrderLineName), 0); // the other line goes on

  lines->StopAll();
  // StopAll ends the second web pass and the order pass with 0.
  EXPECT_EQ(journal_.Values(kWebLineName), (std::vector<int>{1, 0})); // stopping for good is no change
  EXPECT_EQ(journal_.Values(kOrderLineName), std::vector<int>{0});
  EXPECT_EQ(journal_.Count("webthread:start"), 2);
}

TEST_F(EndCurrentPassTest, APausingLineStartsItsNextPassAtOnce) {
  auto lines = MakeLines(1h);
  lines->SetPass(kOrderLineName, Returning(kOrderLineName, PassResult::NothingToDo));
  ASSERT_TRUE(lines->StartCollector(kOrderLineName));
  ASSERT_TRUE(Eventually([&] { return lines->State(kOrderLineName) == LineState::Pausing; }));
  // A pausing line is woken, runs a second pass and pauses again.
  EXPECT_TRUE(lines->EndCurrentPass(kOrderLineName));
  ASSERT_TRUE(journal_.WaitForCount(kOrderLineName, 2));
  ASSERT_TRUE(Eventually([&] { return lines->State(kOrderLineName) == LineState::Pausing; }));
  lines->StopAll();
  EXPECT_EQ(journal_.Count(kOrderLineName), 2);
}

TEST_F(EndCurrentPassTest, ALineWaitsForItsNextDueSourceUnlessItsListChanges) {
  // No idle pause: only the crawl gap the pass reports can hold the line.
  auto lines = MakeLines(0ms);
  lines->SetPass(kWebLineName, [this](CollectorContext& context) {
    journal_.Note(kWebLineName);
    // With no idle pause, the hour reported in nextDueIn is what holds the line in Pausing after a
    // Worked pass.
    context.nextDueIn = 1h;
    return PassResult::Worked;
  });
  ASSERT_TRUE(lines->StartCollector(kWebLineName));
  ASSERT_TRUE(Eventually([&] { return lines->State(kWebLineName) == LineState::Pausing; }));
  EXPECT_EQ(journal_.Count(kWebLineName), 1);
  EXPECT_TRUE(lines->EndCurrentPass(kWebLineName)); // a source added or changed
  ASSERT_TRUE(journal_.WaitForCount(kWebLineName, 2));
  ASSERT_TRUE(Eventually([&] { return lines->State(kWebLineName) == LineState::Pausing; }));
  lines->StopAll();
  EXPECT_EQ(journal_.Count(kWebLineName), 2);
}

TEST_F(EndCurrentPassTest, AnIdleLineStaysIdle) {
  auto lines = MakeLines(1h);
  lines->SetPass(kWebLineName, NotingHowItEnded(kWebLineName));
  // Returns false for a line that is not running and throws invalid_argument for an unknown name.
  EXPECT_FALSE(lines->EndCurrentPass(kWebLineName));
  EXPECT_THROW(lines->EndCurrentPass("nosuchthread"), std::invalid_argument);
  // A request made before the line started does not end its first pass.
  ASSERT_TRUE(lines->StartCollector(kWebLineName));
  ASSERT_TRUE(journal_.WaitForCount("webthread:start", 1));
  lines->StopAll();
  // The earlier request did not carry over: the first pass ended with 0 and only one connection
  // was opened.
  EXPECT_EQ(journal_.Values(kWebLineName), std::vector<int>{0});
  EXPECT_EQ(opened_.Count("open"), 1);
}

TEST_F(EndCurrentPassTest, LineOneTooGoesStraightToItsNextPass) {
  auto lines = MakeLines(1h);
  lines->SetPass(kDownloadLineName, NotingHowItEnded(kDownloadLineName));
  ASSERT_TRUE(lines->StartCollector(kDownloadLineName));
  ASSERT_TRUE(journal_.WaitForCount("downloadthread:start", 1));
  // Line one is woken too, starting its second pass at once.
  EXPECT_TRUE(lines->EndCurrentPass(kDownloadLineName));
  ASSERT_TRUE(journal_.WaitForCount("downloadthread:start", 2));
  lines->StopAll();
}

TEST_F(EndCurrentPassTest, TheBuiltWebCrawlerIsInstalledAndRunsWhateverTheScope) {
  settings_.Publish(WithScope(kCustomOnly));
  auto lines = MakeLines();
  InstallBuiltPasses(*lines);
  // The folder has no tables: the pass cannot read its lists and the line waits.
  ASSERT_TRUE(lines->StartCollector(kWebLineName));
  // Without tables the built web pass fails and the line pauses after its first connection.
  ASSERT_TRUE(Eventually([&] { return lines->State(kWebLineName) == LineState::Pausing; }));
  EXPECT_EQ(opened_.Count("open"), 1);
  // A change wakes it: the next pass opens its connection at once.
  EXPECT_TRUE(lines->EndCurrentPass(kWebLineName));
  ASSERT_TRUE(opened_.WaitForCount("open", 2));
  lines->StopAll();
}

} // namespace
} // namespace lanshan::collect

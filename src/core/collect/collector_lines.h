#pragma once
// The collector lines: one long-lived worker per line name that runs its pass
// back to back, plus the new-keyword collector. Lines one and two run only
// while the settings collect from every website; a line that ended does not
// come back until StartCollector is called for it again.

#include "core/collect/collector_context.h"
#include "core/settings/settings_store.h"
#include "core/store/database.h"

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace lanshan::collect {

inline constexpr char kDownloadLineName[] = "downloadthread";     // line one
inline constexpr char kWebLineName[] = "webthread";               // info-source websites
inline constexpr char kBbsLineName[] = "bbsthread";               // line two
inline constexpr char kUserDefineLineName[] = "userdefinethread"; // info-source site search
inline constexpr char kOrderLineName[] = "orderthread";           // subscribed pages

// How the new-keyword collector is named where a line name is asked for.
inline constexpr char kNewKeyCollectorName[] = "newkeythread";

// The order in which the program starts them.
inline constexpr std::array<const char*, 5> kLineNames = {kDownloadLineName, kWebLineName, kBbsLineName,
                                                          kUserDefineLineName, kOrderLineName};

// bk0's value under which lines one and two run.
inline constexpr char kEveryWebsite[] = "不限网站";

using PassFunction = std::function<PassResult(CollectorContext&)>;
using NewKeyPassFunction = std::function<PassResult(CollectorContext&, int keywordCount)>;
using ConnectionOpener = std::function<std::unique_ptr<store::Database>()>;
using SettingsRefresher = std::function<void(store::Database&)>;
// Starts a worker thread running the given body; throws std::system_error
// when the system refuses a thread.
using WorkerStarter = std::function<std::jthread(std::function<void(std::stop_token)>)>;

// What one line is doing now.
enum class LineState {
  Idle,    // never started, or ended (bk0 gate, no keyword, stop)
  Passing, // inside a pass (or opening its connection)
  Pausing, // waiting after a pass that found nothing to do, got no answer or had no connection
};

// The new-keyword collector's state, numbered as callers expect.
enum class NewKeyState {
  NeverStarted = 3,
  Running = 1,
  Ended = 2,
};

class CollectorLines {
public:
  struct Options {
    // Each line opens its own connection through this at the start of every pass.
    ConnectionOpener openConnection;
    // Pause after a pass that found nothing to do, got no answer or could not
    // connect, so an empty line does not spin. Interrupted by StopAll.
    std::chrono::milliseconds idlePause{std::chrono::seconds(30)};
    std::map<std::string, std::string> hosts;
    // Told, in the starting thread, each time a line's worker starts.
    std::function<void(const std::string& lineName)> lineStarted;
    // Given each pass's connection before the pass and before the bk0 gate is
    // read, to take in settings saved meanwhile. Errors are ignored.
    SettingsRefresher refreshSettings;
    // How workers are started; empty means a plain std::jthread.
    WorkerStarter startWorker;
  };

  CollectorLines(const settings::SettingsStore& settings, CollectorEvents& events, Options options);
  // Stops and joins every line.
  ~CollectorLines();
  CollectorLines(const CollectorLines&) = delete;
  CollectorLines& operator=(const CollectorLines&) = delete;

  // Registers the pass a line runs; a line without one is named but starts
  // nothing. Throws std::invalid_argument for an unknown line name.
  void SetPass(const std::string& lineName, PassFunction pass);
  void SetNewKeyPass(NewKeyPassFunction pass);

  // Starts the named line unless it runs already; lines one and two only
  // while bk0 is kEveryWebsite. Returns whether the line runs afterwards.
  // When no thread can be created the line stays idle, the failure goes to
  // the status text and the line's monitor, and false is returned.
  // Callable from any thread, but not from inside a pass.
  bool StartCollector(const std::string& lineName);
  // The first start: every line, in kLineNames order.
  void StartAll();

  LineState State(const std::string& lineName) const;
  bool Running(const std::string& lineName) const { return State(lineName) != LineState::Idle; }

  // Starts the new-keyword collector for the `keywordCount` newest enabled
  // keywords unless one runs. Returns whether one was started; a thread the
  // system refuses is reported like a line's and leaves the state as it was.
  bool StartNewKeyCollector(int keywordCount);
  NewKeyState CollectorState() const { return newKeyState_.load(std::memory_order_acquire); }

  // Makes the line's running pass end at its next entry (a page, an anchor, a
  // keyword) and the next pass start at once, reading the lists afresh; a line
  // in its pause starts its next pass at once. Nothing happens to an idle line.
  // Returns whether the line was running. Callable from any thread, also from
  // inside a pass. Throws std::invalid_argument for an unknown line name.
  bool EndCurrentPass(const std::string& lineName);

  // Asks every line and the new-keyword collector to stop, waits for them, and
  // refuses later starts. Passes stop between entries, never inside a write.
  void StopAll();
  // Takes starts again after StopAll, for a stop that was not the end of the
  // program (an import that could not replace the database after all).
  void AllowStarts();

private:
  struct Line {
    std::string name;
    bool everyWebsiteOnly = false;
    bool endsWhenNothingToDo = false; // line one: no keyword ends the line
    PassFunction pass;
    std::jthread worker;
    std::atomic<LineState> state{LineState::Idle};
    // One pass and the pause after it: `round` stops both (StopAll forwards
    // to it), `ended` tells the pass it was ended for a changed list.
    std::mutex roundMutex;
    std::stop_source round;
    std::stop_source ended;
  };

  struct Round {
    std::stop_source stop;
    std::stop_source ended;
  };

  Line* Find(const std::string& lineName);
  const Line* Find(const std::string& lineName) const;
  bool GateOpen() const;
  void RunLine(std::stop_token stop, Line& line, PassFunction pass);
  std::unique_ptr<store::Database> OpenPassConnection();
  Round BeginRound(Line& line);
  PassResult RunOnePass(std::stop_token stop, store::Database* db, const PassFunction& pass,
                        std::stop_token endPass = {}, std::chrono::milliseconds* nextDueIn = nullptr);
  std::jthread StartWorker(std::function<void(std::stop_token)> body);
  void ReportNoThread(const std::string& lineName);
  void Pause(std::stop_token stop, std::chrono::milliseconds length);

  const settings::SettingsStore& settings_;
  CollectorEvents& events_;
  const Options options_;

  mutable std::mutex mutex_; // guards starting and joining, never held by a worker
  bool stopped_ = false;
  std::array<Line, kLineNames.size()> lines_;
  NewKeyPassFunction newKeyPass_;
  std::jthread newKeyWorker_;
  std::atomic<NewKeyState> newKeyState_{NewKeyState::NeverStarted};
};

// Opens appDir + news.mdb as an existing database for one line.
ConnectionOpener OpenNewsConnection(const std::string& appDir);

// Loads the settings row through the pass's connection and publishes it, so
// a process that shares the program folder with the window follows its saves.
SettingsRefresher ReloadSettingsInto(settings::SettingsStore& target);

// Registers every collector pass this build contains.
void InstallBuiltPasses(CollectorLines& lines);

} // namespace lanshan::collect

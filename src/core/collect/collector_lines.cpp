/*
 * Runs each named collector line on its own worker thread, which repeats its pass, and runs the
 * new-keyword collector as a one-shot worker. StartCollector checks the stop flag, the registered
 * pass and the bk0 gate under mutex_, then launches RunLine. Each loop turn begins a fresh round
 * of stop sources, opens a new connection, refreshes the settings through it, runs the pass and
 * then ends, loops at once or pauses. EndCurrentPass and StopAll reach a running pass and its
 * pause through the round's stop source.
 */
#include "core/collect/collector_lines.h"

#include "core/settings/settings_loader.h"

#include <condition_variable>
#include <exception>
#include <stdexcept>
#include <utility>
#include <vector>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace lanshan::collect {

namespace {

// Collectors share the machine with the window: let the window win.
void LowerOwnPriority() noexcept {
  // PRIO_PROCESS with a thread id from gettid lowers only the calling thread on Linux. Niceness 10
  // is below the default 0. A failure is ignored, and the thread then runs at normal priority.
  const auto tid = static_cast<id_t>(::syscall(SYS_gettid));
  (void)::setpriority(PRIO_PROCESS, tid, 10);
}

} // namespace

CollectorLines::CollectorLines(const settings::SettingsStore& settings, CollectorEvents& events,
                               Options options)
    : settings_(settings), events_(events), options_(std::move(options)) {
  // The flags are fixed here. Only the download and bbs lines depend on bk0, and only the download
  // line ends on NothingToDo; the other lines pause and try again.
  for (std::size_t i = 0; i < kLineNames.size(); ++i) {
    Line& line = lines_[i];
    line.name = kLineNames[i];
    line.everyWebsiteOnly = line.name == kDownloadLineName || line.name == kBbsLineName;
    line.endsWhenNothingToDo = line.name == kDownloadLineName;
  }
}

CollectorLines::~CollectorLines() {
  // The workers capture `this` and their Line, so they must be joined before the members are
  // destroyed.
  StopAll();
}

// This is a plain scan over the five lines with no lock, because names never change after
// construction. An unknown name gives null.
CollectorLines::Line* CollectorLines::Find(const std::string& lineName) {
  for (Line& line : lines_)
    if (line.name == lineName) return &line;
  return nullptr;
}

const CollectorLines::Line* CollectorLines::Find(const std::string& lineName) const {
  for (const Line& line : lines_)
    if (line.name == lineName) return &line;
  return nullptr;
}

void CollectorLines::SetPass(const std::string& lineName, PassFunction pass) {
  std::lock_guard lock(mutex_);
  Line* line = Find(lineName);
  if (!line) throw std::invalid_argument("unknown collector line: " + lineName);
  // A running worker keeps the copy of the pass it captured at start, so a new pass takes effect
  // only when the line next starts.
  line->pass = std::move(pass);
}

void CollectorLines::SetNewKeyPass(NewKeyPassFunction pass) {
  std::lock_guard lock(mutex_);
  newKeyPass_ = std::move(pass);
}

bool CollectorLines::GateOpen() const {
  // This reads a fresh snapshot on every call, so a saved change to bk0 is seen at the next check.
  return settings_.Current()->bk0 == kEveryWebsite;
}

bool CollectorLines::StartCollector(const std::string& lineName) {
  std::lock_guard lock(mutex_);
  Line* line = Find(lineName);
  if (stopped_ || !line || !line->pass) return false;
  if (line->everyWebsiteOnly && !GateOpen()) return false;
  // A line that is Passing or Pausing counts as running, so starting it again does nothing and
  // returns true.
  if (line->state.load(std::memory_order_acquire) != LineState::Idle) return true;
  // The previous worker has left its loop; collect it before starting anew.
  if (line->worker.joinable()) {
    // An Idle line's thread may still be joinable. Joining it from that same thread would throw,
    // so a start from inside the worker is refused here.
    if (line->worker.get_id() == std::this_thread::get_id()) return true;
    line->worker.join();
  }
  // Passing is set before the thread exists, so State() and a racing start already see the line as
  // running. The catch below puts Idle back.
  line->state.store(LineState::Passing, std::memory_order_release);
  try {
    line->worker = StartWorker(
        [this, line, pass = line->pass](std::stop_token stop) { RunLine(std::move(stop), *line, pass); });
  } catch (const std::exception&) {
    // Out of threads (or memory): the line stays startable and the user hears of it.
    line->state.store(LineState::Idle, std::memory_order_release);
    ReportNoThread(line->name);
    return false;
  }
  // This runs in the starting thread while mutex_ is held.
  if (options_.lineStarted) options_.lineStarted(line->name);
  return true;
}

std::jthread CollectorLines::StartWorker(std::function<void(std::stop_token)> body) {
  if (options_.startWorker) return options_.startWorker(std::move(body));
  return std::jthread(std::move(body));
}

void CollectorLines::ReportNoThread(const std::string& lineName) {
  const std::string text = "无法创建采集线程：" + lineName;
  events_.StatusText(text);
  // Find fails for kNewKeyCollectorName, so a new-keyword failure goes only to the status text.
  if (Find(lineName) && events_.Monitoring(lineName)) events_.MonitorLine(lineName, text);
}

void CollectorLines::StartAll() {
  // The return values are ignored. A gated line or one without a pass simply stays Idle.
  for (const char* name : kLineNames)
    StartCollector(name);
}

LineState CollectorLines::State(const std::string& lineName) const {
  const Line* line = Find(lineName);
  return line ? line->state.load(std::memory_order_acquire) : LineState::Idle;
}

void CollectorLines::RunLine(std::stop_token stop, Line& line, PassFunction pass) {
  LowerOwnPriority();
  while (!stop.stop_requested()) {
    // This is set again on every turn, which clears a Pausing state left by the previous pause.
    line.state.store(LineState::Passing, std::memory_order_release);
    // A new round before the lists are read: a change made before it is seen
    // by this pass, a change made after it ends this pass.
    const Round round = BeginRound(line);
    // This forwards the thread's own stop (from StopAll) into this round's source. One token then
    // covers StopAll, EndCurrentPass and the pause, and the callback unregisters when the turn
    // ends.
    const std::stop_callback forward(stop, [source = round.stop]() mutable { source.request_stop(); });
    // The connection is opened before the gate check because refreshSettings loads the current bk0
    // through it.
    std::unique_ptr<store::Database> db = OpenPassConnection();
    // A change of bk0 takes effect here, between passes.
    if (line.everyWebsiteOnly && !GateOpen()) break;
    std::chrono::milliseconds nextDueIn{0};
    const PassResult result =
        RunOnePass(round.stop.get_token(), db.get(), pass, round.ended.get_token(), &nextDueIn);
    // The connection is released before any pause, so a pausing line holds none.
    db.reset();
    if (stop.stop_requested()) break;
    // EndCurrentPass also stops the round, so the pass may return Stopped. Checking `ended` first
    // makes such a pass loop again instead of ending the line.
    if (round.ended.stop_requested()) continue; // the changed list is read at once
    if (result == PassResult::Stopped) break;
    if (result == PassResult::NothingToDo && line.endsWhenNothingToDo) break;
    // A due time the pass reported outranks its result. With no due time, a Worked pass is
    // followed at once by the next one.
    if (nextDueIn.count() > 0) {
      // Every source waits for its crawl gap: sleep until the first is due,
      // woken early by a changed list or the stop.
      line.state.store(LineState::Pausing, std::memory_order_release);
      Pause(round.stop.get_token(), nextDueIn);
    } else if (result == PassResult::Worked) {
      std::this_thread::yield();
    } else {
      line.state.store(LineState::Pausing, std::memory_order_release);
      // NothingToDo (on lines that continue), ConnectionFailed and NothingAnswered wait idlePause
      // (30 s by default).
      Pause(round.stop.get_token(), options_.idlePause);
    }
  }
  // This is reached only through a break or the thread's own stop.
  line.state.store(LineState::Idle, std::memory_order_release);
}

CollectorLines::Round CollectorLines::BeginRound(Line& line) {
  // Swapping the sources under roundMutex keeps EndCurrentPass from stopping a source while it is
  // being replaced. The returned copies share state with the stored ones. A request made before
  // this point lands on the old source and is dropped, but this pass reads the lists afterwards.
  std::lock_guard lock(line.roundMutex);
  line.round = std::stop_source();
  line.ended = std::stop_source();
  return {line.round, line.ended};
}

bool CollectorLines::EndCurrentPass(const std::string& lineName) {
  Line* line = Find(lineName);
  if (!line) throw std::invalid_argument("unknown collector line: " + lineName);
  std::lock_guard lock(line->roundMutex);
  line->ended.request_stop();
  line->round.request_stop();
  // On an idle line this stops the last round's sources, which the next start replaces, so nothing
  // happens.
  return line->state.load(std::memory_order_acquire) != LineState::Idle;
}

std::unique_ptr<store::Database> CollectorLines::OpenPassConnection() {
  std::unique_ptr<store::Database> db;
  try {
    if (options_.openConnection) db = options_.openConnection();
  } catch (const std::exception&) {
    // A missing opener or a throwing one gives null, which RunOnePass turns into ConnectionFailed.
    return nullptr;
  }
  if (db && options_.refreshSettings) {
    try {
      options_.refreshSettings(*db);
    } catch (const std::exception&) {
      // the settings in use stay as they were
    }
  }
  return db;
}

PassResult CollectorLines::RunOnePass(std::stop_token stop, store::Database* db, const PassFunction& pass,
                                      std::stop_token endPass, std::chrono::milliseconds* nextDueIn) {
  if (!db) return PassResult::ConnectionFailed;
  // Each pass gets counts starting from zero and its own copy of the hosts.
  CollectorContext context{*db, settings_, events_, options_.hosts, std::move(stop), {}, std::move(endPass)};
  try {
    const PassResult result = pass(context);
    // The due time is taken only from a pass that returned normally. A throwing pass leaves it at
    // zero, which means the idle pause.
    if (nextDueIn) *nextDueIn = context.nextDueIn;
    return result;
  } catch (const std::exception&) {
    // A pass that breaks off is retried after the pause, like a lost connection.
    return PassResult::ConnectionFailed;
  }
}

void CollectorLines::Pause(std::stop_token stop, std::chrono::milliseconds length) {
  std::mutex mutex;
  std::condition_variable_any wake;
  std::unique_lock lock(mutex);
  // Nobody notifies this local variable and the predicate is always false. The wait therefore ends
  // only on the timeout or when a stop is requested on the token.
  wake.wait_for(lock, stop, length, [] { return false; });
}

bool CollectorLines::StartNewKeyCollector(int keywordCount) {
  std::lock_guard lock(mutex_);
  if (stopped_ || !newKeyPass_) return false;
  // One at a time: it read its keywords when it began, later ones wait for the lines.
  if (newKeyState_.load(std::memory_order_acquire) == NewKeyState::Running) return false;
  // The previous run is Ended, so its thread has left its body and the join does not block long.
  if (newKeyWorker_.joinable()) newKeyWorker_.join();
  // The earlier state is kept so a failed start restores NeverStarted or Ended.
  const NewKeyState before = newKeyState_.load(std::memory_order_acquire);
  newKeyState_.store(NewKeyState::Running, std::memory_order_release);
  try {
    newKeyWorker_ = StartWorker([this, pass = newKeyPass_, keywordCount](std::stop_token stop) {
      LowerOwnPriority();
      std::unique_ptr<store::Database> db = OpenPassConnection();
      RunOnePass(std::move(stop), db.get(),
                 [&pass, keywordCount](CollectorContext& context) { return pass(context, keywordCount); });
      // Ended is stored whatever the pass returned or however the connection went.
      newKeyState_.store(NewKeyState::Ended, std::memory_order_release);
    });
  } catch (const std::exception&) {
    newKeyState_.store(before, std::memory_order_release);
    ReportNoThread(kNewKeyCollectorName);
    return false;
  }
  return true;
}

void CollectorLines::StopAll() {
  std::vector<std::jthread> workers;
  {
    std::lock_guard lock(mutex_);
    // stopped_ is set before the workers are taken, so no start can slip in between. The joins
    // happen after the lock is released.
    stopped_ = true;
    for (Line& line : lines_)
      if (line.worker.joinable()) workers.push_back(std::move(line.worker));
    if (newKeyWorker_.joinable()) workers.push_back(std::move(newKeyWorker_));
  }
  // All stops are requested before any join, so the workers wind down together.
  for (std::jthread& worker : workers)
    worker.request_stop();
  for (std::jthread& worker : workers)
    worker.join();
}

void CollectorLines::AllowStarts() {
  std::lock_guard lock(mutex_);
  stopped_ = false;
}

ConnectionOpener OpenNewsConnection(const std::string& appDir) {
  // The app folder is joined to the file name as given, so it must end with a separator:
  // "/opt/app/" gives "/opt/app/news.mdb". Each call opens a new Database.
  return [path = appDir + "news.mdb"] { return std::make_unique<store::Database>(path); };
}

SettingsRefresher ReloadSettingsInto(settings::SettingsStore& target) {
  // The target is captured by reference and must outlive every line that uses this refresher.
  return [&target](store::Database& db) { target.Publish(settings::LoadSettings(db)); };
}

} // namespace lanshan::collect

// The start-up clean-up and the compaction on a news.mdb of 1,000,000 items
// (every index built; one tenth of them older than the retention window).
//
// BM_StartupPurge: the clean-up removes those 100,000 items while a collector
// thread beside it stores an item every 10 ms in its own BEGIN IMMEDIATE
// transaction. Counters: the clean-up's total seconds, the collector's longest
// wait for the write lock (max_wait_ms, to stay far below 1000) and its commits.
// BM_Compaction: the compaction of the file the clean-up left (forced), its
// seconds and the most disk used beside news.mdb at any moment, with and
// without news.bak (the backup copy made first).
// BM_ClearData: the clear-data dialog then removing every forum item (a
// quarter of the file) beside the same collector, with the same counters.
// BM_ClearFewOfAKind: on a second file of 1,000,000 items over 15 days, one
// kind of 2% (20,000 items, every day) cleared from the dialog, against one
// plain DELETE of the same rows on a copy of the same file: clear_s, plain_s
// and their ratio (to stay under 3).
//
// Each file is made once per run in a temporary folder (a few minutes).
//
//   bench_maintenance
//   bench_maintenance --benchmark_filter=BM_ClearFewOfAKind
#include "bench_support.h"
#include "core/maintenance/compact_if_due.h"
#include "core/maintenance/startup_purge.h"
#include "core/store/clear_data.h"
#include "core/store/delivered_database.h"
#include "core/store/startup_database.h"
#include "core/text/date_time.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <thread>

namespace {

using namespace lanshan;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kStoredRows = 1000000;
constexpr int kOldEvery = 10; // every tenth item is past the window
constexpr int kDays = 15;

void FillStore(const std::string& dir) {
  store::CreateDeliveredDatabase(dir + store::kDatabaseFile);
  auto db = store::OpenNewsDatabase(dir).db;
  db->Execute("update sysset set days=?", kDays);
  std::mt19937 random(7);
  const auto now = text::ToLocalDateTime(std::chrono::system_clock::now());
  const std::string fresh = text::FormatDateTime(text::AddDays(now, -2));
  const std::string old = text::FormatDateTime(text::AddDays(now, -kDays - 5));
  store::Transaction transaction(*db);
  auto insert = db->Prepare("INSERT INTO newstab (keyword, keyid, newstype, title, bt, dtime, url, source, "
                            "nrzy, cjdate, zt) VALUES (?, 1, ?, ?, ?, ?, ?, '新华网', ?, '2026-03-10', 1)");
  const char* kinds[] = {"新闻", "博客", "微博", "论坛"};
  for (int i = 0; i < kStoredRows; ++i) {
    const std::string title = bench::RandomCjk(random, 18);
    insert.BindAll("关键词" + std::to_string(i % 50), kinds[i % 4], title, title,
                   i % kOldEvery == 0 ? old : fresh, "http://stored.example/" + std::to_string(i),
                   "摘要" + title);
    insert.Run();
  }
  transaction.Commit();
  db->Checkpoint();
}

const std::string& Folder() {
  static const bench::TempFolder folder(FillStore);
  return folder.dir;
}

// A collector beside the clean-up: stores an item every 10 ms in its own
// BEGIN IMMEDIATE transaction and keeps its longest wait for the write lock.
class CollectorBeside {
public:
  explicit CollectorBeside(const std::string& path) : thread_([this, path] { Run(path); }) {}
  ~CollectorBeside() { Stop(); }

  void Stop() {
    done_ = true;
    if (thread_.joinable()) thread_.join();
  }

  void Report(benchmark::State& state) const {
    state.counters["max_wait_ms"] = static_cast<double>(maxWaitUs_) / 1000.0;
    state.counters["commits"] = commits_.load();
  }

private:
  void Run(const std::string& path) {
    store::Database db(path);
    while (!done_) {
      const auto asked = Clock::now();
      store::Transaction transaction(db);
      const auto waited = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - asked).count();
      maxWaitUs_ = std::max<long long>(maxWaitUs_, waited);
      db.Execute("INSERT INTO newstab (keyword, newstype, title, dtime) VALUES ('采集', '新闻', 'n', "
                 "'2026-12-13 09:00:00')");
      transaction.Commit();
      ++commits_;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  std::atomic<bool> done_ = false;
  std::atomic<long long> maxWaitUs_ = 0;
  std::atomic<int> commits_ = 0;
  std::thread thread_;
};

double SecondsSince(Clock::time_point started) {
  return std::chrono::duration<double>(Clock::now() - started).count();
}

void BM_StartupPurge(benchmark::State& state) {
  const std::string path = Folder() + store::kDatabaseFile;
  for (auto _ : state) {
    CollectorBeside collector(path);
    const auto started = Clock::now();
    const auto outcome = maintenance::StartupPurge(path, kDays, std::chrono::system_clock::now());
    const double seconds = SecondsSince(started);
    collector.Stop();
    state.SetIterationTime(seconds);
    if (!outcome.error.empty()) state.SkipWithError(outcome.error.c_str());
    state.counters["removed"] = static_cast<double>(outcome.counts.oldItems);
    state.counters["total_s"] = seconds;
    collector.Report(state);
  }
}

// Clearing every forum item (a quarter of the file) from the clear-data
// dialog, beside the same collector.
void BM_ClearData(benchmark::State& state) {
  const std::string path = Folder() + store::kDatabaseFile;
  for (auto _ : state) {
    store::Database db(path);
    store::ClearRequest request;
    request.objects = {store::ClearObject::Forums};
    request.before =
        text::FormatDateTime(text::AddDays(text::ToLocalDateTime(std::chrono::system_clock::now()), 1))
            .substr(0, 10);
    CollectorBeside collector(path);
    const auto started = Clock::now();
    const store::ClearOutcome outcome = store::ClearData(db, request);
    const double seconds = SecondsSince(started);
    collector.Stop();
    state.SetIterationTime(seconds);
    if (!outcome.ok) state.SkipWithError(outcome.message.c_str());
    state.counters["removed"] = outcome.steps.empty() ? 0.0 : static_cast<double>(outcome.steps[0].removed);
    state.counters["total_s"] = seconds;
    collector.Report(state);
  }
}

constexpr int kFewEvery = 50; // 2% of the items are of the kind cleared
constexpr char kFewKind[] = "贴吧";

// Items of four kinds and the few, spread evenly over the last 15 days and
// between user-named and other websites.
void FillSpread(const std::string& dir) {
  store::CreateDeliveredDatabase(dir + store::kDatabaseFile);
  auto db = store::OpenNewsDatabase(dir).db;
  std::mt19937 random(11);
  std::uniform_int_distribution<int> secondsBack(60, kDays * 24 * 3600);
  const auto now = std::chrono::system_clock::now();
  store::Transaction transaction(*db);
  auto insert =
      db->Prepare("INSERT INTO newstab (keyword, keyid, newstype, userdefine, title, bt, dtime, url, "
                  "source, nrzy, cjdate, zt) VALUES (?, 1, ?, ?, ?, ?, ?, ?, '新华网', ?, '2026-03-10', 1)");
  const char* kinds[] = {"新闻", "博客", "微博", "论坛"};
  for (int i = 0; i < kStoredRows; ++i) {
    const std::string title = bench::RandomCjk(random, 18);
    const std::string dtime = text::FormatDateTime(now - std::chrono::seconds(secondsBack(random)));
    insert.BindAll("关键词" + std::to_string(i % 50), i % kFewEvery == 7 ? kFewKind : kinds[i % 4],
                   i % 3 == 0, title, title, dtime, "http://spread.example/" + std::to_string(i),
                   "摘要" + title);
    insert.Run();
  }
  transaction.Commit();
  db->Checkpoint();
}

// A fresh copy of the spread file in a folder of its own.
std::string SpreadCopy(const std::string& name) {
  static const bench::TempFolder folder(FillSpread);
  const std::string dir = folder.dir + name + "/";
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy_file(folder.dir + store::kDatabaseFile, dir + store::kDatabaseFile);
  return dir + store::kDatabaseFile;
}

void BM_ClearFewOfAKind(benchmark::State& state) {
  store::ClearRequest request;
  request.objects = {store::ClearObject::Tieba};
  request.before =
      text::FormatDate(text::AddDays(text::ToLocalDateTime(std::chrono::system_clock::now()), 1));
  for (auto _ : state) {
    double plainSeconds = 0;
    {
      store::Database db(SpreadCopy("plain"));
      const auto started = Clock::now();
      db.Execute("delete from newstab where newstype=? and dtime<?", std::string(kFewKind), request.before);
      plainSeconds = SecondsSince(started);
      state.counters["plain_removed"] = db.Changes();
    }
    store::Database db(SpreadCopy("clear"));
    const auto started = Clock::now();
    const store::ClearOutcome outcome = store::ClearData(db, request);
    const double seconds = SecondsSince(started);
    state.SetIterationTime(seconds);
    if (!outcome.ok) state.SkipWithError(outcome.message.c_str());
    state.counters["removed"] = outcome.steps.empty() ? 0.0 : static_cast<double>(outcome.steps[0].removed);
    state.counters["clear_s"] = seconds;
    state.counters["plain_s"] = plainSeconds;
    state.counters["ratio"] = seconds / plainSeconds;
  }
}

std::uintmax_t BytesBeside(const std::string& dir, bool withBackup) {
  std::uintmax_t bytes = 0;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    // news.bak is written under a temporary name of its own first.
    const bool backup = name.rfind(store::kBackupFile, 0) == 0;
    if (name == store::kDatabaseFile || (!withBackup && backup)) continue;
    bytes += entry.file_size(ec);
  }
  return bytes;
}

void BM_Compaction(benchmark::State& state) {
  const std::string& dir = Folder();
  for (auto _ : state) {
    const double before = static_cast<double>(fs::file_size(dir + store::kDatabaseFile));
    std::atomic<bool> done = false;
    std::uintmax_t peak = 0;
    std::uintmax_t peakWithBackup = 0;
    std::thread watcher([&] {
      while (!done) {
        peak = std::max(peak, BytesBeside(dir, false));
        peakWithBackup = std::max(peakWithBackup, BytesBeside(dir, true));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    });
    maintenance::CompactionView quiet;
    const auto started = Clock::now();
    const auto outcome =
        maintenance::CompactIfDue(dir, text::ToLocalDateTime(std::chrono::system_clock::now()), quiet, true);
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    done = true;
    watcher.join();
    state.SetIterationTime(seconds);
    if (outcome.kind != maintenance::CompactionOutcome::Kind::Compacted)
      state.SkipWithError(outcome.error.c_str());
    state.counters["MB_before"] = before / 1e6;
    state.counters["MB_after"] = static_cast<double>(outcome.bytesAfter) / 1e6;
    state.counters["peak_beside_MB"] = static_cast<double>(peak) / 1e6;
    state.counters["peak_with_bak_MB"] = static_cast<double>(peakWithBackup) / 1e6;
  }
}

// The purge runs first: the compaction packs the file it left, and the
// clearing takes from what remains.
BENCHMARK(BM_StartupPurge)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Compaction)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClearData)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClearFewOfAKind)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

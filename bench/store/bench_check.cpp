// What the start-up check of news.mdb costs (it runs on the backup thread
// before every start-up copy, and before `lanshan-cli upgrade` and `collect`):
// PRAGMA quick_check over a news.mdb of 1,000,000 items, every index built.
// The file is made once per run in a temporary folder (a few minutes). The
// page cache is warm after the first repetition; the first one is the cold
// start's figure only if the file was not just written.
//
//   bench_check --benchmark_repetitions=3
#include "bench_support.h"
#include "core/store/database_check.h"
#include "core/store/delivered_database.h"
#include "core/store/startup_database.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace {

using namespace lanshan;

constexpr int kStoredRows = 1000000;

// Titles of 18 random CJK characters, as the collectors store them.
std::string RandomTitle(std::mt19937& random) {
  return bench::RandomCjk(random, 18);
}

void FillStore(const std::string& dir) {
  store::CreateDeliveredDatabase(dir + store::kDatabaseFile);
  auto db = store::OpenNewsDatabase(dir).db;
  std::mt19937 random(7);
  store::Transaction transaction(*db);
  auto insert = db->Prepare("INSERT INTO newstab (keyword, keyid, newstype, title, bt, dtime, url, source, "
                            "nrzy, cjdate) VALUES (?, 1, ?, ?, ?, '2026-03-10 09:00:00', ?, '新华网', ?, "
                            "'2026-03-10')");
  const char* kinds[] = {"新闻", "博客", "微博", "论坛"};
  for (int i = 0; i < kStoredRows; ++i) {
    const std::string title = RandomTitle(random);
    insert.BindAll("关键词" + std::to_string(i % 50), kinds[i % 4], title, title,
                   "http://stored.example/" + std::to_string(i), "摘要" + title + title);
    insert.Run();
  }
  transaction.Commit();
  db->Checkpoint();
}

const std::string& Folder() {
  static const bench::TempFolder folder(FillStore);
  return folder.dir;
}

void BM_QuickCheck(benchmark::State& state) {
  const std::string path = Folder() + store::kDatabaseFile;
  store::Database db(path);
  for (auto _ : state) {
    const auto outcome = store::QuickCheck(db);
    if (outcome.kind != store::CheckOutcome::Kind::Sound) state.SkipWithError(outcome.report.c_str());
  }
  state.counters["MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
}

BENCHMARK(BM_QuickCheck)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

// What the search's text index costs the file and its writers, side by side
// with the same file without it, at --rows items (1,000,000 by default) of
// the three families (news, blogs, microblogs in turn): a 20-character
// title with its keyword marked, its bare headline, a 60-character summary,
// one of 50 sources.
//
// size: both files compacted (VACUUM INTO); ratio = with / without.
// delete: the clear-data dialog removing the older half of the news items,
// ratio = with / without.
// drain: every row of the file waiting (an upgraded file), taken in by the
// background drain's batches; rows per minute of its work with the pauses
// it leaves between batches, and its longest batch (the write lock's hold).
//
//   bench_text_index [--rows=200000]
#include "bench_support.h"
#include "core/store/clear_data.h"
#include "core/store/delivered_database.h"
#include "core/store/startup_database.h"
#include "core/store/text_index.h"
#include "core/store/text_index_drain.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace {

using namespace lanshan;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

void Fill(store::Database& db, long rows) {
  std::mt19937 random(99);
  std::uniform_int_distribution<int> keyword(0, 499);
  std::uniform_int_distribution<int> source(0, 49);
  const char* kinds[] = {"新闻", "博客", "微博"};
  store::Transaction transaction(db);
  auto insert = db.Prepare("insert into newstab(keyid, keyword, title, bt, nrzy, dtime, url, source, cjdate, "
                           "zt, newstype, userdefine) values(0, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, 0)");
  for (long i = 0; i < rows; ++i) {
    const std::string name = "关键词" + std::to_string(keyword(random));
    const std::string bare = bench::RandomCjk(random, 20);
    // The older half of the rows is from 2023.
    const std::string time = i < rows / 2 ? "2023-06-01 08:00:00" : "2025-06-01 08:00:00";
    insert.BindAll(name, "<em>" + name + "</em>" + bare, name + bare, bench::RandomCjk(random, 60), time,
                   "http://news.example.com/" + std::to_string(i) + ".html",
                   "来源" + std::to_string(source(random)), time.substr(0, 10), kinds[i % 3]);
    insert.Run();
  }
  transaction.Commit();
}

void DropIndex(store::Database& db) {
  for (const char* suffix : store::kTextIndexTriggerSuffixes)
    db.ExecuteScript(std::string("DROP TRIGGER ") + store::kNewsTextIndex + suffix + ";");
  db.ExecuteScript(std::string("DROP TABLE ") + store::kNewsTextIndex + "; DROP TABLE " +
                   store::kNewsTextIndexPending + ";");
}

double CompactedMB(store::Database& db, const std::string& copy) {
  fs::remove(copy);
  db.Execute("VACUUM INTO ?", copy);
  return static_cast<double>(fs::file_size(copy)) / 1e6;
}

double ClearOlderNews(const std::string& dir) {
  auto db = store::OpenNewsDatabase(dir).db;
  store::ClearRequest request;
  request.objects = {store::ClearObject::News};
  request.before = "2024-01-01";
  const auto started = Clock::now();
  if (!store::ClearData(*db, request).ok) std::abort();
  return Seconds(started);
}

} // namespace

int main(int argc, char** argv) {
  long rows = 1000000;
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]).starts_with("--rows=")) rows = std::atol(argv[i] + 7);
  const bench::TempFolder with([](const std::string&) {});
  const bench::TempFolder without([](const std::string&) {});
  for (const std::string& dir : {with.dir, without.dir})
    store::CreateDeliveredDatabase(dir + store::kDatabaseFile);
  {
    auto db = store::OpenNewsDatabase(without.dir).db;
    DropIndex(*db);
    Fill(*db, rows);
  }
  auto db = store::OpenNewsDatabase(with.dir).db;
  Fill(*db, rows);
  // The drain's own loop: batches sized to its target, its pause between them.
  const store::TextIndexDrainTimes times;
  int batch = 256;
  double work = 0, longest = 0;
  long taken = 0, batches = 0, over200ms = 0;
  for (;;) {
    const auto started = Clock::now();
    const int n = store::TakeInPendingRows(*db, batch);
    const double took = Seconds(started);
    if (n == 0) break;
    work += took;
    longest = std::max(longest, took);
    if (took > 0.2) ++over200ms;
    taken += n;
    ++batches;
    const double target = std::chrono::duration<double>(times.batchTarget).count();
    if (n == batch && took < target / 2) batch = std::min(batch * 2, 16384);
    if (took > target) batch = std::max(batch / 2, 16);
  }
  const double pauses = static_cast<double>(batches) * std::chrono::duration<double>(times.pause).count();
  std::printf("drain: %ld rows in %ld batches, %.1f s of work, longest batch %.0f ms, %ld over 200 ms, %.0f "
              "rows/min with pauses\n",
              taken, batches, work, longest * 1e3, over200ms,
              static_cast<double>(taken) / (work + pauses) * 60);

  auto plain = store::OpenNewsDatabase(without.dir).db;
  const double withMB = CompactedMB(*db, with.dir + "copy.mdb");
  const double withoutMB = CompactedMB(*plain, without.dir + "copy.mdb");
  std::printf("size at %ld rows: with %.1f MB, without %.1f MB, ratio %.2f\n", rows, withMB, withoutMB,
              withMB / withoutMB);
  db.reset();
  plain.reset();

  // Back to back, so the machine's load is alike.
  const double withS = ClearOlderNews(with.dir);
  const double withoutS = ClearOlderNews(without.dir);
  std::printf("delete of the older news: with %.2f s, without %.2f s, ratio %.2f\n", withS, withoutS,
              withS / withoutS);
  return 0;
}

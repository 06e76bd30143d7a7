// The entry pipeline of the search collectors against a store of --stored
// items of one keyword (200,000 by default), half news and half blogs: match filter, exact
// test, similarity over the newest 1,000 rows of the item's family, append;
// the tests and the append share one immediate transaction.
// One writer, then four writers on four connections at once; entries/s is
// the items_per_second counter. similarity:0 runs the same pipeline without
// the title comparison: the difference is the comparison's share. perKeyword:1 limits both tests to the
// keyword, which needs an index on newstab(keyword, newstype, id) to read
// the keyword's newest rows without sorting all of them. blog:1 runs the
// blog family (newstype neither news nor microblog, as the blog line
// stores), whose per-keyword read needs newstab(keyword, id, newstype).
//
// BM_MicroblogPipeline: line two's microblog family (see there).
//
// textIndex:0 runs both on a store whose full-text index is not kept up by
// triggers: the difference is what keeping the search index costs an append
// (the two runs of a pair follow each other, so the machine's load is alike).
//
//   bench_collect [--stored=1000000] --benchmark_repetitions=3
#include "bench_support.h"
#include "core/collect/item_rules.h"
#include "core/collect/recent_titles.h"
#include "core/store/delivered_database.h"
#include "core/store/startup_database.h"
#include "core/store/text_index.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace lanshan;

// Items in each store: news and blogs together, or microblogs.
int storedRows = 200000;
const char kKeyword[] = "新能源";

// Unrelated titles: 18 characters drawn from the common CJK block.
std::string RandomTitle(std::mt19937& random) {
  return "<em>新能源</em>" + bench::RandomCjk(random, 18);
}

// A folder with an upgraded news.mdb holding storedRows news and blog items.
void FillStore(const std::string& dir) {
  store::CreateDeliveredDatabase(dir + store::kDatabaseFile);
  auto db = store::OpenNewsDatabase(dir).db;
  std::mt19937 random(7);
  store::Transaction transaction(*db);
  auto insert = db->Prepare("INSERT INTO newstab (keyword, keyid, newstype, title, bt, dtime, url, source, "
                            "cjdate) VALUES (?, 1, ?, ?, ?, '2026-03-10 09:00:00', ?, 'src', '2026-03-10')");
  // The kinds interleaved, as two lines collecting at once store them.
  for (int i = 0; i < storedRows; ++i) {
    const std::string title = RandomTitle(random);
    insert.BindAll(kKeyword, i % 2 == 0 ? collect::kKindNews : collect::kKindBlog, title,
                   collect::BareTitle(title), "http://stored.example/" + std::to_string(i));
    insert.Run();
  }
  transaction.Commit();
  // As in a file in use, whose rows the background drain has taken in, and
  // whose log was copied back long ago: not the first appends' cost.
  store::FlushTextIndexes(*db);
  db->ExecuteScript("PRAGMA wal_checkpoint(TRUNCATE);");
}

// The search index's triggers dropped: appends no longer add to it.
void DropTextIndexTriggers(const std::string& dir) {
  auto db = store::OpenNewsDatabase(dir).db;
  for (const char* suffix : store::kTextIndexTriggerSuffixes)
    db->ExecuteScript(std::string("DROP TRIGGER ") + store::kNewsTextIndex + suffix + ";");
}

const std::string& Folder(bool textIndex) {
  static const bench::TempFolder indexed(FillStore);
  static const bench::TempFolder plain([](const std::string& dir) {
    FillStore(dir);
    DropTextIndexTriggers(dir);
  });
  return textIndex ? indexed.dir : plain.dir;
}

std::atomic<int> nextUrl{0};

void BM_EntryPipeline(benchmark::State& state) {
  auto db = store::OpenNewsDatabase(Folder(state.range(0) == 1)).db;
  settings::Settings settings;
  // 0: an item is stored once whatever keyword found it; 1: once per keyword.
  settings.multiKey = state.range(1) == 0 ? collect::kCollectOnce : "每关键词各采集一次";
  settings.simnum = 75;
  const bool blog = state.range(3) == 1;
  auto rules = collect::LineOneRules(
      settings, blog ? collect::SimilarityFamily::BlogLike : collect::SimilarityFamily::News,
      collect::ExactTest::UrlTitleOrBareTitle);
  // similarity:0 leaves the title comparison out, so the two runs give its share of the pipeline.
  rules.similarity = state.range(2) == 1;
  // A fresh sequence for every run and thread, so no run repeats an earlier one's titles.
  static std::atomic<unsigned> seeds{100};
  std::mt19937 random(seeds++);
  std::int64_t stored = 0;
  collect::RecentTitles recent; // a collector keeps one per pass
  for (auto _ : state) {
    collect::NewItem item;
    item.keyid = 1;
    item.keyword = kKeyword;
    item.newstype = blog ? collect::kKindBlog : collect::kKindNews;
    item.title = RandomTitle(random);
    item.dtime = "2026-03-10 10:00:00";
    item.nrzy = "摘要";
    item.url = "http://new.example/" + std::to_string(nextUrl++);
    item.source = "src";
    item.cjdate = "2026-03-10";
    if (!collect::PassesMatchFilter(settings, kKeyword, item.title, item.nrzy)) continue;
    stored += collect::StoreIfNew(*db, item, rules, recent) == collect::StoreOutcome::Stored;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["stored"] = benchmark::Counter(static_cast<double>(stored));
}

BENCHMARK(BM_EntryPipeline)
    ->ArgNames({"textIndex", "perKeyword", "similarity", "blog"})
    ->ArgsProduct({{1, 0}, {0, 1}, {1, 0}, {0, 1}})
    ->Threads(1)
    ->Threads(4)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// Line two's microblog family against storedRows microblogs of the keyword:
// exact test by title, similarity over the keyword's newest 1,000
// microblogs (strictly above simnum), append. similarity:0 gives the
// comparison's share as above.
void FillMicroblogs(const std::string& dir) {
  store::CreateDeliveredDatabase(dir + store::kDatabaseFile);
  auto db = store::OpenNewsDatabase(dir).db;
  std::mt19937 random(11);
  store::Transaction transaction(*db);
  auto insert = db->Prepare("INSERT INTO newstab (keyword, keyid, newstype, title, bt, dtime, url, source) "
                            "VALUES (?, 1, ?, ?, ?, '2026-03-10 09:00:00', ?, 'src')");
  for (int i = 0; i < storedRows; ++i) {
    const std::string title = bench::RandomCjk(random, 30);
    insert.BindAll(kKeyword, collect::kKindMicroblog, title, title,
                   "http://stored.example/" + std::to_string(i));
    insert.Run();
  }
  transaction.Commit();
  store::FlushTextIndexes(*db);
  db->ExecuteScript("PRAGMA wal_checkpoint(TRUNCATE);");
}

void BM_MicroblogPipeline(benchmark::State& state) {
  static const bench::TempFolder indexed(FillMicroblogs);
  static const bench::TempFolder plain([](const std::string& dir) {
    FillMicroblogs(dir);
    DropTextIndexTriggers(dir);
  });
  auto db = store::OpenNewsDatabase(state.range(0) == 1 ? indexed.dir : plain.dir).db;
  settings::Settings settings;
  settings.multiKey = state.range(1) == 0 ? collect::kCollectOnce : "每关键词各采集一次";
  settings.simnum = 75;
  auto rules =
      collect::LineTwoRules(settings, collect::SimilarityFamily::Microblog, collect::ExactTest::TitleOnly);
  rules.similarityLimitedToKeyword = true;
  rules.similarity = state.range(2) == 1;
  static std::atomic<unsigned> seeds{500};
  std::mt19937 random(seeds++);
  std::int64_t stored = 0;
  collect::RecentTitles recent;
  for (auto _ : state) {
    collect::NewItem item;
    item.keyid = 1;
    item.keyword = kKeyword;
    item.newstype = collect::kKindMicroblog;
    item.title = bench::RandomCjk(random, 30);
    item.bt = item.title;
    item.dtime = "2026-03-10 10:00:00";
    item.nrzy = "<div class=\"weibo_face\">" + item.title + "</div>";
    item.url = "http://new.example/m" + std::to_string(nextUrl++);
    item.source = "新浪微博";
    stored += collect::StoreIfNew(*db, item, rules, recent) == collect::StoreOutcome::Stored;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["stored"] = benchmark::Counter(static_cast<double>(stored));
}

BENCHMARK(BM_MicroblogPipeline)
    ->ArgNames({"textIndex", "perKeyword", "similarity"})
    ->ArgsProduct({{1, 0}, {0, 1}, {1, 0}})
    ->Threads(1)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
  // --stored=N is ours; the rest are Google Benchmark's.
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.starts_with("--stored=")) {
      storedRows = std::max(1, std::atoi(arg.c_str() + 9));
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

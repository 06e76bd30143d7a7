// The search panel's title words against a rare word (one matching item),
// with the text index and with the literal scan alone, at 10,000 and at
// 1,000,000 items. Both give the same row; the index should keep the time
// at 1,000,000 within a small multiple of the one at 10,000, while the
// literal scan grows with the table.
//
//   bench_search [--benchmark_filter=...]
//
// Items: a 20-character title (with the keyword's highlight), its bare
// headline, a 60-character summary and one of 50 sources, all CJK text; one
// item in the middle carries the rare word. Counters of the indexed search:
// the database file and the text index's share of it, in MB.
//
// BM_FirstStartOfAnUnindexedFile: the upgrade that adds the index to a file
// of 200,000 items (the first start after installing this version), one
// append while those items wait (it takes a batch of them in), and building
// the rest of the index at once, which is what the first start would cost if
// the upgrade built it.
#include "core/pages/item_search.h"
#include "core/pages/search_filter.h"
#include "core/store/database.h"
#include "core/store/delivered_database.h"
#include "core/store/text_index.h"
#include "core/store/upgrade.h"
#include "core/text/date_time.h"

#include "bench_support.h"
#include "page_bench_fixture.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>

namespace {

using namespace lanshan;
using bench::kCategories;
using bench::kKeywordsPerCategory;

constexpr char kRareWord[] = "稀有词ZQX";
constexpr char kRareSearch[] = "稀有词zqx"; // another case: the search ignores ASCII case

std::string Keyword(int category, int keyword) {
  return "关键词" + std::to_string(category) + "_" + std::to_string(keyword);
}

void FillItems(store::Database& db, std::int64_t rows) {
  bench::FillCatalogue(db, Keyword);
  const auto now = std::chrono::system_clock::now();
  std::mt19937 random(99);
  std::uniform_int_distribution<int> category(0, kCategories - 1);
  std::uniform_int_distribution<int> keyword(0, kKeywordsPerCategory - 1);
  std::uniform_int_distribution<int> source(0, 49);
  std::uniform_int_distribution<long> age(0, static_cast<long>(bench::kDays - 1) * 86400);
  auto news =
      db.Prepare("insert into newstab(keyid, keyword, title, bt, nrzy, dtime, url, source, cjdate, zt, "
                 "newstype, userdefine) values(0, ?, ?, ?, ?, ?, ?, ?, ?, 1, '新闻', 0)");
  for (std::int64_t i = 0; i < rows; ++i) {
    const std::string name = Keyword(category(random), keyword(random));
    std::string bare = bench::RandomCjk(random, 20);
    if (i == rows / 2) bare.insert(bare.size() / 2, kRareWord);
    const std::string time = text::FormatDateTime(now - std::chrono::seconds(age(random)));
    news.BindAll(name, "<em>" + name + "</em>" + bare, name + bare, bench::RandomCjk(random, 60), time,
                 "http://news.example.com/" + std::to_string(i) + ".html",
                 "来源" + std::to_string(source(random)), time.substr(0, 10));
    news.Run();
  }
}

bench::FixtureCache& Fixtures() {
  static bench::FixtureCache fixtures("lanshan-bench-search-", FillItems, "items");
  return fixtures;
}

pages::SearchFilter RareWordFilter(bool useTextIndex) {
  pages::SearchRequest request;
  const auto today = text::ToLocalDateTime(std::chrono::system_clock::now());
  request.firstDay = text::AddDays(today, -bench::kDays);
  request.lastDay = today;
  request.titleWords = kRareSearch;
  request.useTextIndex = useTextIndex;
  return pages::PlanSearch(request).filter;
}

void Search(benchmark::State& state, bool useTextIndex) {
  store::Database& db = *Fixtures().For(state.range(0)).db;
  const pages::SearchFilter filter = RareWordFilter(useTextIndex);
  std::size_t found = 0;
  for (auto _ : state)
    found = pages::FindItems(db, filter).size();
  state.counters["found"] = static_cast<double>(found);
  if (!useTextIndex) return;
  const double file = static_cast<double>(db.QueryInt("pragma page_count") * db.QueryInt("pragma page_size"));
  const double index = static_cast<double>(
      db.QueryInt("select coalesce(sum(pgsize),0) from dbstat where name like 'newstabfts%'"));
  state.counters["dbMB"] = file / 1e6;
  state.counters["indexMB"] = index / 1e6;
}

void BM_SearchIndexed(benchmark::State& state) {
  Search(state, true);
}
void BM_SearchLiteral(benchmark::State& state) {
  Search(state, false);
}

BENCHMARK(BM_SearchIndexed)->Arg(bench::kSmallRows)->Arg(bench::kLargeRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchLiteral)->Arg(bench::kSmallRows)->Arg(bench::kLargeRows)->Unit(benchmark::kMillisecond);

double SecondsOf(auto&& work) {
  const auto started = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

void BM_FirstStartOfAnUnindexedFile(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path() / "lanshan-bench-search-backlog";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "news.mdb").string();
  store::CreateDeliveredDatabase(path);
  double upgrade = 0, append = 0, atOnce = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      // A file of the version before the index.
      store::Database db(path);
      store::UpgradeDatabase(db);
      db.ExecuteScript("drop table newstabfts; drop table newstabftspending; drop trigger newstabfts_insert; "
                       "drop trigger newstabfts_update; drop trigger newstabfts_delete;");
      store::Transaction transaction(db);
      FillItems(db, state.range(0));
      transaction.Commit();
    }
    store::Database db(path);
    state.ResumeTiming();
    upgrade = SecondsOf([&] { store::UpgradeDatabase(db); });
    state.PauseTiming();
    append = SecondsOf([&] { db.Execute("insert into newstab(keyword, title) values('k', '新的一条')"); });
    atOnce = SecondsOf([&] { store::FlushTextIndexes(db); });
    state.ResumeTiming();
  }
  state.counters["upgradeMs"] = upgrade * 1e3;
  state.counters["appendMs"] = append * 1e3;
  state.counters["builtAtOnceS"] = atOnce;
  std::filesystem::remove_all(folder);
}

BENCHMARK(BM_FirstStartOfAnUnindexedFile)->Arg(200'000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The usual ratios, then the literal scan's time over the indexed search's at each size.
class SearchReporter : public bench::RatioReporter {
public:
  SearchReporter() : RatioReporter({{"BM_SearchIndexed", ""}, {"BM_SearchLiteral", ""}}) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && run.iterations > 0)
        times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    RatioReporter::ReportRuns(runs);
  }

  void Finalize() override {
    RatioReporter::Finalize();
    for (const std::int64_t rows : {bench::kSmallRows, bench::kLargeRows}) {
      const auto indexed = times_.find("BM_SearchIndexed/" + std::to_string(rows));
      const auto literal = times_.find("BM_SearchLiteral/" + std::to_string(rows));
      if (indexed == times_.end() || literal == times_.end()) continue;
      std::printf("rare word at %lld rows: literal %.2f ms, indexed %.3f ms, literal / indexed %.0f\n",
                  static_cast<long long>(rows), literal->second, indexed->second,
                  literal->second / indexed->second);
    }
  }

private:
  std::map<std::string, double> times_;
};

} // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  SearchReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  Fixtures().RemoveFolders();
  return 0;
}

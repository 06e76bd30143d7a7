// The search panel's title words with the text index and with the literal
// scan alone, side by side, at 10,000, 200,000 and 1,000,000 items over a
// year, each range whole days up to yesterday (filter on rows:N for one size):
//   RareWord15Days     a word of one item over the panel's 15 days;
//   CommonWordOneDay   a word in nine titles of ten over one day;
//   CommonWord15Days   the same over 15 days;
//   PendingOneDay      the common word over one day with every row pending,
//                      as just after the upgrade that adds the index;
//   PendingRare15Days  the rare word over 15 days, every row pending;
//   RareWordYear       the rare word over the whole year: the literal scan
//                      reads every row.
// The indexed search includes choosing which side leads. Both give the same
// rows; the report ends with literal / indexed for each case (goal >= 1).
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
#include "core/pages/search_lead.h"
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
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace lanshan;
using bench::kCategories;
using bench::kKeywordsPerCategory;

constexpr char kRareWord[] = "稀有词ZQX";
constexpr char kRareSearch[] = "稀有词zqx"; // another case: the search ignores ASCII case
constexpr char kCommonWord[] = "市场动态";  // in nine titles of ten
constexpr int kYear = 365;
// The size the slower figures were first measured at, between the usual two.
constexpr std::int64_t kMiddleRows = 200'000;
constexpr char kFolderPrefix[] = "lanshan-bench-search-";
constexpr std::int64_t kSizes[] = {bench::kSmallRows, kMiddleRows, bench::kLargeRows};
constexpr int kPanelDays = 15;

struct SearchCase {
  const char* name;
  const char* words;
  int days; // the range ends yesterday
  bool allPending;
};

constexpr SearchCase kCases[] = {
    {"RareWord15Days", kRareSearch, kPanelDays, false},   {"CommonWordOneDay", kCommonWord, 1, false},
    {"CommonWord15Days", kCommonWord, kPanelDays, false}, {"PendingOneDay", kCommonWord, 1, true},
    {"PendingRare15Days", kRareSearch, kPanelDays, true}, {"RareWordYear", kRareSearch, kYear, false}};
constexpr int kCaseCount = static_cast<int>(std::size(kCases));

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
  std::uniform_int_distribution<long> age(0, static_cast<long>(kYear) * 86400 - 1);
  auto news =
      db.Prepare("insert into newstab(keyid, keyword, title, bt, nrzy, dtime, url, source, cjdate, zt, "
                 "newstype, userdefine) values(0, ?, ?, ?, ?, ?, ?, ?, ?, 1, '新闻', 0)");
  for (std::int64_t i = 0; i < rows; ++i) {
    const std::string name = Keyword(category(random), keyword(random));
    std::string bare = bench::RandomCjk(random, 20);
    if (i == rows / 2) bare.insert(bare.size() / 2, kRareWord);
    if (i % 10 != 0) bare.insert(0, kCommonWord);
    // The rare item is a day and a half old, inside the ranges of its cases.
    const long seconds = i == rows / 2 ? 36 * 3600 : age(random);
    const std::string time = text::FormatDateTime(now - std::chrono::seconds(seconds));
    news.BindAll(name, "<em>" + name + "</em>" + bare, name + bare, bench::RandomCjk(random, 60), time,
                 "http://news.example.com/" + std::to_string(i) + ".html",
                 "来源" + std::to_string(source(random)), time.substr(0, 10));
    news.Run();
  }
}

bench::FixtureCache& Fixtures() {
  static bench::FixtureCache fixtures(kFolderPrefix, FillItems, "items");
  return fixtures;
}

pages::SearchPlan Plan(const SearchCase& c, bool useTextIndex) {
  pages::SearchRequest request;
  const auto today = text::ToLocalDateTime(std::chrono::system_clock::now());
  // Whole days up to yesterday.
  request.firstDay = text::AddDays(today, -c.days);
  request.lastDay = text::AddDays(today, -1);
  request.titleWords = c.words;
  request.useTextIndex = useTextIndex;
  return pages::PlanSearch(request);
}

// Every row waits for the index, as on the first start after the upgrade
// that adds it, until the guard goes: the change is rolled back.
class AllPending {
public:
  explicit AllPending(store::Database& db) : db_(db) {
    db_.Execute("savepoint allpending");
    // Triggers that would take batches in while the list fills.
    std::vector<std::string> triggers;
    auto names = db_.Prepare("select name from sqlite_master where type='trigger' and tbl_name=?");
    names.BindAll(store::kNewsTextIndexPending);
    while (names.Step())
      triggers.push_back(names.Text(0));
    for (const std::string& trigger : triggers)
      db_.ExecuteScript("drop trigger \"" + trigger + "\"");
    const std::string index = store::kNewsTextIndex;
    db_.ExecuteScript("insert into " + index + "(" + index +
                      ") values('delete-all'); insert or ignore into " + store::kNewsTextIndexPending +
                      "(id) select id from newstab;");
  }
  ~AllPending() { db_.ExecuteScript("rollback to allpending; release allpending;"); }
  AllPending(const AllPending&) = delete;
  AllPending& operator=(const AllPending&) = delete;

private:
  store::Database& db_;
};

void Search(benchmark::State& state, bool useTextIndex) {
  const SearchCase& c = kCases[state.range(0)];
  store::Database& db = *Fixtures().For(state.range(1)).db;
  std::optional<AllPending> pending;
  if (c.allPending) pending.emplace(db);
  const pages::SearchPlan plan = Plan(c, useTextIndex);
  std::size_t found = 0;
  bool indexLed = false;
  for (auto _ : state) {
    const pages::SearchFilter filter = pages::ChooseSearchFilter(db, plan);
    indexLed = filter.conditions != plan.filter.conditions;
    found = pages::FindItems(db, filter).size();
  }
  state.counters["found"] = static_cast<double>(found);
  state.counters["indexLed"] = indexLed ? 1 : 0;
  if (!useTextIndex || c.allPending) return;
  const double file = static_cast<double>(db.QueryInt("pragma page_count") * db.QueryInt("pragma page_size"));
  const double index =
      static_cast<double>(db.QueryInt("select coalesce(sum(pgsize),0) from dbstat where name like ?",
                                      std::string(store::kNewsTextIndex) + "%"));
  state.counters["dbMB"] = file / 1e6;
  state.counters["indexMB"] = index / 1e6;
}

void BM_SearchIndexed(benchmark::State& state) {
  Search(state, true);
}
void BM_SearchLiteral(benchmark::State& state) {
  Search(state, false);
}

// Each case indexed, then literal right after it, so that both runs of a
// pair see the machine alike.
void RegisterSearchCases() {
  for (const std::int64_t rows : kSizes) {
    for (int c = 0; c < kCaseCount; ++c) {
      benchmark::RegisterBenchmark("BM_SearchIndexed", BM_SearchIndexed)
          ->ArgNames({"case", "rows"})
          ->Args({c, rows})
          ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark("BM_SearchLiteral", BM_SearchLiteral)
          ->ArgNames({"case", "rows"})
          ->Args({c, rows})
          ->Unit(benchmark::kMillisecond);
    }
  }
}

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

// After the usual table: literal / indexed for each case and size.
class SearchReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && run.iterations > 0)
        times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const std::int64_t rows : kSizes) {
      for (int c = 0; c < kCaseCount; ++c) {
        const std::string args = "/case:" + std::to_string(c) + "/rows:" + std::to_string(rows);
        const auto indexed = times_.find("BM_SearchIndexed" + args);
        const auto literal = times_.find("BM_SearchLiteral" + args);
        if (indexed == times_.end() || literal == times_.end()) continue;
        std::printf("%s at %lld rows: literal %.3f ms, indexed %.3f ms, literal / indexed %.2f\n",
                    kCases[c].name, static_cast<long long>(rows), literal->second, indexed->second,
                    literal->second / indexed->second);
      }
    }
  }

private:
  std::map<std::string, double> times_;
};

} // namespace

int main(int argc, char** argv) {
  RegisterSearchCases();
  benchmark::Initialize(&argc, argv);
  SearchReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  Fixtures().RemoveFolders();
  if (!std::getenv("LANSHAN_BENCH_KEEP"))
    std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                (std::string(kFolderPrefix) + std::to_string(kMiddleRows)));
  return 0;
}

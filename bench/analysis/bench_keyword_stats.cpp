// Cost of opening the keyword statistics: the counts of today, then the first
// keyword's chart of `days` days and its items of today, as the stored items
// grow. Items arrive at a steady rate (600 a day over 100 keywords), so more
// items mean a longer history, and every read is a dtime range an index
// serves: the figure at 1,000,000 items should stay within 3 times the one at
// 10,000.
//
//   bench_keyword_stats [--benchmark_filter=...]
//
//   open      - counts + chart + items, what the window reads on opening;
//   counts    - the counts of one day with the surge mark (two grouped reads);
//   chart     - one keyword's points over 15 days (one grouped read);
//   per-day   - the reads as first written: a day condition on a function of
//               dtime (no index can serve it), the counts once and the chart
//               once per day of the window, each its own query.
#include "core/analysis/keyword_counts.h"
#include "core/analysis/keyword_items.h"
#include "core/analysis/keyword_trend.h"
#include "core/store/database.h"
#include "core/text/date_time.h"

#include "page_bench_fixture.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>

namespace {

using namespace lanshan;

constexpr int kKeywords = 100;
constexpr int kItemsPerDay = 600;
constexpr int kDays = 15;

std::string Keyword(int index) {
  return "关键词" + std::to_string(index);
}

// Oldest first, as the collectors add them; the newest a few seconds ago.
void FillItems(store::Database& db, std::int64_t rows) {
  const auto now = std::chrono::system_clock::now();
  std::mt19937_64 random(42);
  std::uniform_int_distribution<int> keyword(0, kKeywords - 1);
  std::uniform_int_distribution<int> kind(0, 7);
  static const char* const kKinds[] = {"新闻", "新闻", "新闻", "新闻", "论坛", "贴吧", "博客", "微博"};
  constexpr std::int64_t kSecondsApart = 86400 / kItemsPerDay;
  auto insert =
      db.Prepare("insert into newstab(keyid, keyword, title, bt, dtime, url, source, cjdate, zt, "
                 "newstype, nrzy, userdefine) values(0, ?, ?, ?, ?, ?, '新浪财经', ?, 1, ?, '摘要', 0)");
  for (std::int64_t i = 0; i < rows; ++i) {
    const std::string time = text::FormatDateTime(now - std::chrono::seconds((rows - i) * kSecondsApart));
    const std::string title = "<b>标题</b>&nbsp;" + std::to_string(i);
    insert.BindAll(Keyword(keyword(random)), title, title, time,
                   "http://news.example.com/" + std::to_string(i) + ".html", time.substr(0, 10),
                   kKinds[kind(random)]);
    insert.Run();
  }
}

bench::FixtureCache& Fixtures() {
  static bench::FixtureCache fixtures("lanshan-bench-stats-", FillItems, "items");
  return fixtures;
}

text::LocalDateTime Today() {
  return text::ToLocalDateTime(std::chrono::system_clock::now());
}

void BM_OpenStatistics(benchmark::State& state) {
  store::Database& db = *Fixtures().For(state.range(0)).db;
  std::size_t keywords = 0;
  std::size_t items = 0;
  for (auto _ : state) {
    const text::LocalDateTime today = Today();
    const auto counts = analysis::CountKeywords(db, today, analysis::KeywordSort::Total, kDays);
    keywords = counts.size();
    if (counts.empty()) continue;
    benchmark::DoNotOptimize(analysis::KeywordTrend(db, counts.front().keyword, today, kDays));
    items = analysis::ItemsOfKeyword(db, counts.front().keyword, today).size();
  }
  state.counters["keywords"] = static_cast<double>(keywords);
  state.counters["items"] = static_cast<double>(items);
}

void BM_DayCounts(benchmark::State& state) {
  store::Database& db = *Fixtures().For(state.range(0)).db;
  for (auto _ : state)
    benchmark::DoNotOptimize(analysis::CountKeywords(db, Today(), analysis::KeywordSort::Total, kDays));
}

void BM_KeywordChart(benchmark::State& state) {
  store::Database& db = *Fixtures().For(state.range(0)).db;
  for (auto _ : state)
    benchmark::DoNotOptimize(analysis::KeywordTrend(db, Keyword(7), Today(), kDays));
}

// The day condition as a day difference computed from dtime for every row.
constexpr char kSameDay[] = "julianday(substr(dtime,1,10))-julianday(?)=0";

void BM_PerDayQueries(benchmark::State& state) {
  store::Database& db = *Fixtures().For(state.range(0)).db;
  const std::string counts = std::string("select keyword, sum(iif(newstype='新闻',1,0)) as newsnum, "
                                         "sum(iif(newstype='微博',1,0)) as wbnum, "
                                         "sum(iif(newstype<>'微博' and newstype<>'新闻',1,0)) as bbsnum, "
                                         "count(*) as totnum from newstab where ") +
                             kSameDay + " group by keyword order by count(*) desc";
  const std::string day = std::string("select sum(iif(newstype='新闻',1,0)) as newsnum, "
                                      "sum(iif(newstype='微博',1,0)) as wbnum, "
                                      "sum(iif(newstype<>'微博' and newstype<>'新闻',1,0)) as bbsnum, "
                                      "count(*) as totnum from newstab where ") +
                          kSameDay + " and keyword=?";
  std::int64_t total = 0;
  for (auto _ : state) {
    const text::LocalDateTime today = Today();
    auto rows = db.Prepare(counts);
    rows.BindAll(text::FormatDate(today));
    std::string first;
    while (rows.Step())
      if (first.empty()) first = rows.Text(0);
    total = 0;
    for (int i = 0; i < kDays; ++i) {
      auto point = db.Prepare(day);
      point.BindAll(text::FormatDate(text::AddDays(today, i + 1 - kDays)), first);
      if (point.Step()) total += point.Int(3);
    }
  }
  state.counters["chart_total"] = static_cast<double>(total);
}

BENCHMARK(BM_OpenStatistics)->Arg(bench::kSmallRows)->Arg(bench::kLargeRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DayCounts)->Arg(bench::kSmallRows)->Arg(bench::kLargeRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeywordChart)->Arg(bench::kSmallRows)->Arg(bench::kLargeRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PerDayQueries)->Arg(bench::kSmallRows)->Arg(bench::kLargeRows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  return bench::RunPageBenchmarks(
      argc, argv, Fixtures(),
      {{"BM_OpenStatistics", ""}, {"BM_DayCounts", ""}, {"BM_KeywordChart", ""}, {"BM_PerDayQueries", ""}});
}

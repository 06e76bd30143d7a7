// The subscription crawler's own work per subscribed page, the page and the
// linked articles handed over in process (no network wait): scan, anchors,
// the new-link lookup of the page's links, and per new link the duplicate
// test and append (fast mode: one transaction for the page) or the article
// test first (quick mode: one transaction per item). blogstab holds 10,000
// items of other pages. Time per iteration is time per page; items_per_second
// is pages/s, stored_per_page what each page stored. BM_ExtractAnchorsOnly is
// the page scan's share.
//   mode:0  every link is known already (a page read again, nothing stored)
//   mode:1  every link is new, stored dated now ("极速采集")
//   mode:2  every link is new, its article checked and stored ("快速采集")
// anchors:1000 against anchors:100 is the growth with page size; anchors:0
// the pass's fixed cost (the page list read, the stamp written).
//
//   bench_order_crawl --benchmark_repetitions=3
#include "bench_support.h"
#include "core/collect/order_thread.h"
#include "core/collect/page_scan.h"
#include "core/store/delivered_database.h"
#include "core/store/startup_database.h"
#include "core/text/date_time.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>
#include <string>

namespace {

using namespace lanshan;

constexpr int kStoredItems = 10000;
constexpr char kPageUrl[] = "http://sub.example/news/list.html";

void FillStore(const std::string& dir) {
  store::CreateDeliveredDatabase(dir + store::kDatabaseFile);
  auto db = store::OpenNewsDatabase(dir).db;
  std::mt19937 random(7);
  store::Transaction transaction(*db);
  auto insert = db->Prepare("INSERT INTO blogstab (keyid, title, dtime, url, source, cjdate) "
                            "VALUES (999, ?, '2026-03-10 09:00:00', ?, '旧页', '2026-03-10')");
  for (int i = 0; i < kStoredItems; ++i) {
    insert.BindAll(bench::RandomCjk(random, 14), "http://stored.example/" + std::to_string(i) + ".html");
    insert.Run();
  }
  db->Execute("INSERT INTO OrderTop (TopName, iord) VALUES ('财经', 2)");
  db->Execute("INSERT INTO OrderPage (webname, website, topid) VALUES ('要闻', ?, ?)", kPageUrl,
              db->LastInsertId());
  transaction.Commit();
}

// A list page of `anchors` links, all named by `round` so each round can be new.
std::string ListPage(std::mt19937& random, int anchors, std::int64_t round) {
  std::string page =
      "<html><head><title>要闻</title></head><body><div class=\"nav\"><a href=\"/\">首页</a></div><ul>";
  for (int n = 0; n < anchors; ++n)
    page += "<li><span>03-10</span><a href=\"a/" + std::to_string(round) + "-" + std::to_string(n) +
            ".html\" target=\"_blank\" title=\"\">" + bench::RandomCjk(random, 12) + "</a></li>\n";
  return page + "</ul></body></html>";
}

// Dated an hour ago, within any age limit.
std::string ArticlePage(std::mt19937& random) {
  const std::string date = text::FormatDateTime(std::chrono::system_clock::now() - std::chrono::hours(1));
  return "<html><body><a href=\"/\">首页</a><h1>标题</h1><p>发布时间：" + date + "</p><p>" +
         bench::RandomCjk(random, 600) + "</p><a href=\"/more\">更多</a></body></html>";
}

void BM_OrderPassPerPage(benchmark::State& state) {
  static bench::TempFolder folder(FillStore);
  const int mode = static_cast<int>(state.range(0));
  const int anchors = static_cast<int>(state.range(1));
  auto db = store::OpenNewsDatabase(folder.dir).db;
  settings::Settings s;
  s.days = 3;
  s.OrderCjfs = mode == 2 ? collect::kQuickCollect : "极速采集";
  const settings::SettingsStore settings(s);
  collect::SilentEvents events;
  collect::CollectorContext ctx{*db, settings, events, {}, std::stop_token()};
  // Shared by every run of the function: titles never repeat those stored before.
  static std::mt19937 random(11);
  const std::string article = ArticlePage(random);
  std::string page;
  const collect::CrawlPageFetch fetch = [&](const std::string& url, std::string&, const net::ProxySettings&,
                                            const std::stop_token&,
                                            collect::PageKind) { return url == kPageUrl ? page : article; };
  const collect::Clock clock = collect::SystemClock();

  static std::int64_t round = 0;
  const std::int64_t knownRound = ++round;
  page = ListPage(random, anchors, knownRound);
  if (mode == 0) collect::RunOrderPass(ctx, clock, fetch); // every link stored before timing
  const int storedBefore = ctx.counts.stored;
  for (auto _ : state) {
    if (mode != 0) {
      state.PauseTiming();
      page = ListPage(random, anchors, ++round);
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(collect::RunOrderPass(ctx, clock, fetch));
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["stored_per_page"] =
      static_cast<double>(ctx.counts.stored - storedBefore) / static_cast<double>(state.iterations());
  state.counters["anchors_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * anchors, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OrderPassPerPage)
    ->ArgNames({"mode", "anchors"})
    ->Args({0, 0})
    ->Args({0, 100})
    ->Args({1, 100})
    ->Args({2, 100})
    ->Args({0, 1000})
    ->Args({1, 1000})
    ->Unit(benchmark::kMillisecond);

// The toolkit's share: the anchors of the same page, nothing looked up or stored.
void BM_ExtractAnchorsOnly(benchmark::State& state) {
  std::mt19937 random(11);
  const std::string page = ListPage(random, static_cast<int>(state.range(0)), 1);
  for (auto _ : state)
    benchmark::DoNotOptimize(collect::ExtractAnchors(page, kPageUrl));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ExtractAnchorsOnly)->ArgName("anchors")->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

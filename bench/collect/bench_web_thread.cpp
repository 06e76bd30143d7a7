// The info-source website crawler's own work against a site held in memory
// (no network wait): scanning pages, their anchors, the article test of the
// linked pages and the store with its duplicate tests, over a news.mdb of
// 1,000 stored items and 20 enabled keywords. Monitor off.
//
// BM_QuickModePage: one 100-anchor start page per iteration in mode 1, every
// anchor a fresh article; every matchEvery-th title holds a keyword, so that
// article is stored (0: none is). Each stored item is one immediate
// transaction of its own (duplicate tests and append), whose commit is most
// of a stored item's cost.
// scale:10 makes every page of the same site 10× larger (10× the text on the
// start page and in every article, the same 100 links): the time ratio
// scale:10 / scale:1 shows whether the work grows linearly with page size.
// per_page is the CPU time per 100-anchor start page with its linked pages;
// pages_per_second counts the start page and its linked pages.
//
// BM_DeepSiteMemory: one mode-2 website of N entered pages (its address and
// N-1 list pages of 20 articles each); peak_rss_MiB is the highest resident
// size seen while it was crawled, rss_growth_MiB its rise over the start.
// Compare pages:120 with pages:1201.
//
//   bench_web_thread --benchmark_repetitions=3
#include "bench_support.h"
#include "collect/crawl_bench_settings.h"
#include "core/collect/web_thread.h"
#include "core/settings/settings_store.h"
#include "core/store/delivered_database.h"
#include "core/store/startup_database.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

namespace {

using namespace lanshan;

constexpr char kSite[] = "http://www.bench.example.com/";
constexpr int kKeywords = 20;

std::string Keyword(int n) {
  static const char* const words[] = {"新能源", "锂电池", "光伏", "芯片", "半导体", "白酒", "医药",
                                      "银行",   "券商",   "保险", "地产", "钢铁",   "煤炭", "有色",
                                      "军工",   "汽车",   "家电", "传媒", "游戏",   "农业"};
  return words[n % kKeywords];
}

void FillStore(const std::string& dir) {
  store::CreateDeliveredDatabase(dir + store::kDatabaseFile);
  auto db = store::OpenNewsDatabase(dir).db;
  db->Execute("INSERT INTO clstab (cls) VALUES ('板块')");
  for (int k = 0; k < kKeywords; ++k)
    db->Execute("INSERT INTO keystrings (keyword, clsid, isvalid, source) VALUES (?, 1, 1, '全部')",
                Keyword(k));
  std::mt19937 random(7);
  store::Transaction transaction(*db);
  for (int i = 0; i < 1000; ++i) {
    const std::string title = Keyword(i) + bench::RandomCjk(random, 16);
    db->Execute("INSERT INTO newstab (keyword, keyid, newstype, title, bt, dtime, url, source, cjdate, "
                "userdefine) VALUES (?, 1, '新闻', ?, ?, '2026-03-10 09:00:00', ?, 'src', '2026-03-10', 1)",
                Keyword(i), title, title, "http://stored.example/" + std::to_string(i));
  }
  transaction.Commit();
}

const std::string& Folder() {
  static const bench::TempFolder folder(FillStore);
  return folder.dir;
}

using bench::CrawlSettings;

collect::WebCrawlOptions FixedTime() {
  collect::WebCrawlOptions options;
  options.clock = [] { return text::FromLocalDateTime({2026, 3, 10, 12, 0, 0}); };
  return options;
}

// An article: its date, then `runChars` characters of text between two anchors.
std::string Article(int runChars, std::mt19937& random) {
  return "<html><head><title>文章</title></head><body><a href=\"/\">首页</a><div class=\"nav\">导航</div><p>"
         "发布时间：2026年3月10日 09:30 " +
         bench::RandomCjk(random, runChars) + "</p><a href=\"/about.htm\">关于我们</a></body></html>";
}

// Anchor titles of weight 7 to 10 (so the linked page gets the run test),
// every `matchEvery`-th one holding a keyword (0: none).
std::string AnchorTitle(int n, std::mt19937& random, int matchEvery = 2) {
  const bool match = matchEvery > 0 && n % matchEvery == 0;
  return (match ? Keyword(n / 2) : std::string()) + bench::RandomCjk(random, 7);
}

void BM_QuickModePage(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  const int matchEvery = static_cast<int>(state.range(1));
  const int anchors = 100;
  auto db = store::OpenNewsDatabase(Folder()).db;
  db->Execute("DELETE FROM websource");
  db->Execute("DELETE FROM newstab WHERE url LIKE ?", std::string(kSite) + "%");
  db->Execute("INSERT INTO websource (webname, website, newstype, idepth) VALUES ('基准站', ?, '新闻', 1)",
              std::string(kSite) + "index.htm");
  const settings::SettingsStore settings(CrawlSettings());
  collect::SilentEvents events;
  std::mt19937 random(11);
  const std::string article = Article(200 * scale, random);
  std::string filler;
  for (int i = 0; i < 10 * scale; ++i)
    filler += "<p>" + bench::RandomCjk(random, 100) + "</p>";
  int round = 0;
  collect::WebCrawlOptions options = FixedTime();
  // Each round links fresh articles under fresh titles, so each round stores anew.
  options.pages = [&](const std::string& url, std::string&) -> std::string {
    if (url != std::string(kSite) + "index.htm") return article;
    std::string page = "<html><head><title>首页</title></head><body>" + filler;
    for (int i = 0; i < anchors; ++i)
      page += "<li><a href=\"/r" + std::to_string(round) + "/a" + std::to_string(i) +
              ".htm\" target=\"_blank\">" + AnchorTitle(i, random, matchEvery) + "</a></li>";
    return page + "</body></html>";
  };
  std::int64_t stored = 0;
  for (auto _ : state) {
    ++round;
    collect::CollectorContext ctx{*db, settings, events, {}, std::stop_token()};
    collect::RunWebPass(ctx, options);
    stored += ctx.counts.stored;
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["per_page"] =
      benchmark::Counter(iterations, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["pages_per_second"] =
      benchmark::Counter(iterations * (anchors + 1), benchmark::Counter::kIsRate);
  state.counters["stored_per_page"] = static_cast<double>(stored) / iterations;
}
BENCHMARK(BM_QuickModePage)
    ->ArgNames({"scale", "matchEvery"})
    ->Args({1, 0})
    ->Args({1, 10})
    ->Args({1, 2})
    ->Args({10, 0})
    ->Args({10, 2})
    ->Unit(benchmark::kMillisecond);

double ResidentMiB() {
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_DeepSiteMemory(benchmark::State& state) {
  const int pagesWanted = static_cast<int>(state.range(0));
  auto db = store::OpenNewsDatabase(Folder()).db;
  db->Execute("DELETE FROM websource");
  db->Execute("INSERT INTO websource (webname, website, newstype, idepth) VALUES ('基准站', ?, '新闻', 2)",
              kSite);
  const settings::SettingsStore settings(CrawlSettings());
  collect::SilentEvents events;
  std::mt19937 random(13);
  const std::string article = Article(200, random);
  std::string start = "<body>";
  for (int i = 1; i < pagesWanted; ++i)
    start += "<a href=\"/list" + std::to_string(i) + ".htm\">列表</a>";
  start += "</body>";
  double peak = 0, base = 0;
  int entered = 0;
  collect::WebCrawlOptions options = FixedTime();
  options.pages = [&](const std::string& url, std::string&) -> std::string {
    peak = std::max(peak, ResidentMiB());
    if (url == kSite) {
      ++entered;
      return start;
    }
    const std::size_t list = url.find("/list");
    if (list == std::string::npos) return article;
    ++entered;
    const std::string name = url.substr(list + 5, url.size() - list - 9);
    std::string page = "<body>";
    for (int i = 0; i < 20; ++i)
      page += "<a href=\"/l" + name + "/a" + std::to_string(i) + ".htm\">" + AnchorTitle(i, random) + "</a>";
    return page + "</body>";
  };
  for (auto _ : state) {
    db->Execute("DELETE FROM newstab WHERE url LIKE ?", std::string(kSite) + "%");
    entered = 0;
    base = peak = ResidentMiB();
    collect::CollectorContext ctx{*db, settings, events, {}, std::stop_token()};
    collect::RunWebPass(ctx, options);
  }
  state.counters["pages_entered"] = entered;
  state.counters["peak_rss_MiB"] = peak;
  state.counters["rss_growth_MiB"] = peak - base;
}
BENCHMARK(BM_DeepSiteMemory)
    ->ArgName("pages")
    ->Arg(120)
    ->Arg(1201)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

// The entry pipeline of the search collectors against a store of 100,000
// items: match filter, exact test, similarity over the newest 1,000 news
// rows, append; the tests and the append share one immediate transaction.
// One writer, then four writers on four connections at once; entries/s is
// the items_per_second counter.
//
//   bench_collect --benchmark_repetitions=3
#include "collect/item_rules.h"
#include "store/delivered_database.h"
#include "store/startup_database.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace lanshan;

constexpr int kStoredRows = 100000;
const char kKeyword[] = "新能源";

std::vector<std::string> Hanzi() {
  const std::string source = "央行宣布下调存款准备金率个百分点股票基金市场上涨下跌公司发布公告业绩增长"
                             "投资者关注板块行情指数收盘创新高科技银行证券保险地产能源汽车医药消费";
  std::vector<std::string> out;
  for (std::size_t i = 0; i + 3 <= source.size(); i += 3)
    out.push_back(source.substr(i, 3));
  return out;
}

std::string RandomTitle(std::mt19937& random) {
  static const std::vector<std::string> chars = Hanzi();
  std::uniform_int_distribution<std::size_t> pick(0, chars.size() - 1);
  std::string title = "<em>新能源</em>";
  for (int i = 0; i < 18; ++i)
    title += chars[pick(random)];
  return title;
}

// A folder with an upgraded news.mdb holding kStoredRows news items.
const std::string& Folder() {
  static const std::string folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "lanshan-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    const std::string dir = pattern + "/";
    store::CreateDeliveredDatabase(dir + store::kDatabaseFile);
    auto db = store::OpenNewsDatabase(dir).db;
    std::mt19937 random(7);
    store::Transaction transaction(*db);
    auto insert =
        db->Prepare("INSERT INTO newstab (keyword, keyid, newstype, title, bt, dtime, url, source, "
                    "cjdate) VALUES (?, 1, '新闻', ?, ?, '2026-03-10 09:00:00', ?, 'src', '2026-03-10')");
    for (int i = 0; i < kStoredRows; ++i) {
      const std::string title = RandomTitle(random);
      insert.BindAll(kKeyword, title, collect::BareTitle(title),
                     "http://stored.example/" + std::to_string(i));
      insert.Run();
    }
    transaction.Commit();
    std::atexit([] { std::filesystem::remove_all(Folder()); });
    return dir;
  }();
  return folder;
}

std::atomic<int> nextUrl{0};

void BM_EntryPipeline(benchmark::State& state) {
  auto db = store::OpenNewsDatabase(Folder()).db;
  settings::Settings settings;
  settings.multiKey = collect::kCollectOnce;
  settings.simnum = 75;
  const auto rules = collect::LineOneRules(settings, collect::SimilarityFamily::News,
                                           collect::ExactTest::UrlTitleOrBareTitle);
  std::mt19937 random(static_cast<unsigned>(100 + state.thread_index()));
  std::int64_t stored = 0;
  for (auto _ : state) {
    collect::NewItem item;
    item.keyid = 1;
    item.keyword = kKeyword;
    item.newstype = collect::kKindNews;
    item.title = RandomTitle(random);
    item.dtime = "2026-03-10 10:00:00";
    item.nrzy = "摘要";
    item.url = "http://new.example/" + std::to_string(nextUrl++);
    item.source = "src";
    item.cjdate = "2026-03-10";
    if (!collect::PassesMatchFilter(settings, kKeyword, item.title, item.nrzy)) continue;
    stored += collect::StoreIfNew(*db, item, rules) == collect::StoreOutcome::Stored;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["stored"] = benchmark::Counter(static_cast<double>(stored));
}

BENCHMARK(BM_EntryPipeline)->Threads(1)->Threads(4)->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

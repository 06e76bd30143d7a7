// Cost of building the news pages as the item table grows. The item blocks
// read each keyword's newest rows through an index, so the figure at 1,000,000
// rows should stay within a small multiple of the one at 10,000.
//
//   bench_portal [--benchmark_filter=...]
//
// Two measures of the portal page per size:
//   read  - every shown item is already read: queries, lines and file write.
//   marks - before each build (untimed) the ~1,000 items the page shows are
//           made unread again, so every build also marks them read.
// The paged pages, each at page 1 and page 50 (all items read):
//   category - the mixed layout of one category (page size 200; about 10,000
//              news of the category at 1,000,000 rows, 100 at 10,000);
//   keyword  - one keyword (page size 20, so page 50 exists at 1,000,000 rows);
//   forum    - the forum layout of the portal, news and web (page size 200);
//   forum category - the same for one category (about 17,500 items at
//              1,000,000 rows).
// At 10,000 rows page 50 lies past the last page (an empty list); at
// 1,000,000 rows compare it with page 1 for the cost of the skipped rows.
// The two fixtures are built once and shared by every family.
#include "pages/category_page.h"
#include "pages/forum_page.h"
#include "pages/keyword_page.h"
#include "pages/page_display.h"
#include "pages/portal_page.h"
#include "store/database.h"
#include "store/delivered_database.h"
#include "store/upgrade.h"
#include "text/date_time.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace lanshan;

constexpr int kCategories = 50;
constexpr int kKeywordsPerCategory = 10;
constexpr int kDays = 15;

class NullDisplay : public pages::PageDisplay {
public:
  int BrowserWidth() const override { return 1280; }
  void ShowPageFile(const std::string&) override {}
  void SaveSnapshot(const std::vector<std::string>&) override {}
};

struct Fixture {
  std::filesystem::path dir;
  std::unique_ptr<store::Database> db;
  std::vector<std::int64_t> shownIds;
};

std::string Keyword(int category, int keyword) {
  return "关键词" + std::to_string(category) + "_" + std::to_string(keyword);
}

std::unique_ptr<Fixture> MakeFixture(std::int64_t rows) {
  auto fixture = std::make_unique<Fixture>();
  fixture->dir = std::filesystem::temp_directory_path() / ("lanshan-bench-" + std::to_string(rows));
  std::filesystem::remove_all(fixture->dir);
  std::filesystem::create_directories(fixture->dir / "image");
  const std::string path = (fixture->dir / "news.mdb").string();
  store::CreateDeliveredDatabase(path);
  fixture->db = std::make_unique<store::Database>(path);
  store::Database& db = *fixture->db;
  if (!store::UpgradeDatabase(db)) throw std::runtime_error("upgrade failed");

  const auto started = std::chrono::steady_clock::now();
  // Indexes are built once after the rows are in, which is much faster than
  // keeping them up to date row by row; the upgrade puts them back.
  std::vector<std::string> indexes;
  {
    auto query = db.Prepare(
        "select name from sqlite_master where type='index' and tbl_name='newstab' and sql is not null");
    while (query.Step())
      indexes.push_back(query.Text(0));
  }
  for (const auto& name : indexes)
    db.ExecuteScript("drop index \"" + name + "\"");

  store::Transaction transaction(db);
  for (int c = 0; c < kCategories; ++c) {
    db.Execute("insert into clstab(cls, iord) values(?, ?)", "栏目" + std::to_string(c), c + 1);
    const std::int64_t clsid = db.LastInsertId();
    for (int k = 0; k < kKeywordsPerCategory; ++k)
      db.Execute("insert into keystrings(keyword, clsid, isvalid, source) values(?, ?, 1, '全部')",
                 Keyword(c, k), clsid);
  }
  const auto now = std::chrono::system_clock::now();
  std::mt19937_64 random(42);
  std::uniform_int_distribution<int> category(0, kCategories - 1);
  std::uniform_int_distribution<int> keyword(0, kKeywordsPerCategory - 1);
  std::uniform_int_distribution<int> kind(0, 7);
  std::uniform_int_distribution<long> age(0, static_cast<long>(kDays) * 86400 - 60);
  static const char* const kKinds[] = {"新闻", "新闻", "新闻", "新闻", "论坛", "贴吧", "博客", "微博"};
  auto insert =
      db.Prepare("insert into newstab(keyid, keyword, title, bt, dtime, url, source, cjdate, zt, newstype, "
                 "userdefine) values(0, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?)");
  for (std::int64_t i = 0; i < rows; ++i) {
    const std::string key = Keyword(category(random), keyword(random));
    const std::string time = text::FormatDateTime(now - std::chrono::seconds(age(random)));
    const std::string title = "<em>" + key + "</em>相关新闻第" + std::to_string(i) + "条";
    insert.Bind(1, key);
    insert.Bind(2, title);
    insert.Bind(3, key + "相关新闻第" + std::to_string(i) + "条");
    insert.Bind(4, time);
    insert.Bind(5, "http://news.example.com/" + std::to_string(i) + ".html");
    insert.Bind(6, "新浪财经");
    insert.Bind(7, time.substr(0, 10));
    insert.Bind(8, kKinds[kind(random)]);
    insert.Bind(9, i % 5 == 0);
    insert.Run();
  }
  transaction.Commit();
  if (!store::UpgradeDatabase(db)) throw std::runtime_error("re-indexing failed");
  db.ExecuteScript("analyze");
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::fprintf(stderr, "filled %lld rows in %.1f s\n", static_cast<long long>(rows), seconds);
  return fixture;
}

Fixture& FixtureFor(std::int64_t rows) {
  static std::map<std::int64_t, std::unique_ptr<Fixture>> fixtures;
  auto& slot = fixtures[rows];
  if (!slot) slot = MakeFixture(rows);
  return *slot;
}

settings::Settings BenchSettings() {
  settings::Settings s;
  s.clshomenum = 10;
  s.days = kDays;
  s.bbs = s.tieba = s.blog = true;
  s.bprox = true; // no strip: the page does not depend on the second
  return s;
}

void Build(Fixture& fixture, const settings::Settings& s) {
  pages::ViewState view;
  NullDisplay display;
  pages::PageEnvironment env{
      *fixture.db, s, view, display, fixture.dir.string() + "/", std::chrono::system_clock::now(), {}};
  pages::BuildPortalPage(env);
}

// Items a build shows: those it turns from unread to read.
std::vector<std::int64_t> ShownIds(Fixture& fixture, const settings::Settings& s) {
  fixture.db->ExecuteScript("update newstab set zt=0 where zt=1");
  Build(fixture, s);
  std::vector<std::int64_t> ids;
  auto query = fixture.db->Prepare("select id from newstab where zt=1");
  while (query.Step())
    ids.push_back(query.Int(0));
  fixture.db->ExecuteScript("update newstab set zt=1 where zt=0");
  return ids;
}

void BM_PortalRead(benchmark::State& state) {
  Fixture& fixture = FixtureFor(state.range(0));
  const settings::Settings s = BenchSettings();
  Build(fixture, s); // warm the cache as a running program would be
  for (auto _ : state)
    Build(fixture, s);
}

void BM_PortalMarks(benchmark::State& state) {
  Fixture& fixture = FixtureFor(state.range(0));
  const settings::Settings s = BenchSettings();
  if (fixture.shownIds.empty()) fixture.shownIds = ShownIds(fixture, s);
  state.counters["marked"] = static_cast<double>(fixture.shownIds.size());
  for (auto _ : state) {
    state.PauseTiming();
    {
      store::Transaction transaction(*fixture.db);
      for (const auto id : fixture.shownIds)
        fixture.db->Execute("update newstab set zt=0 where id=?", id);
      transaction.Commit();
    }
    state.ResumeTiming();
    Build(fixture, s);
  }
}

BENCHMARK(BM_PortalRead)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PortalMarks)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// One paged page: state.range(0) rows, page state.range(1).
template <class BuildPage> void PagedBuild(benchmark::State& state, int pageSize, BuildPage build) {
  Fixture& fixture = FixtureFor(state.range(0));
  settings::Settings s = BenchSettings();
  s.clsnum = pageSize;
  const auto once = [&] {
    pages::ViewState view;
    view.pageNo = static_cast<int>(state.range(1));
    NullDisplay display;
    pages::PageEnvironment env{
        *fixture.db, s, view, display, fixture.dir.string() + "/", std::chrono::system_clock::now(), {}};
    build(env);
    return view.pageCount;
  };
  state.counters["pages"] = once(); // warm the cache as a running program would be
  for (auto _ : state)
    once();
}

void BM_CategoryPage(benchmark::State& state) {
  // 20 a page, so page 1 is full at both sizes and the two figures compare the same work.
  PagedBuild(state, 20, [](pages::PageEnvironment& env) { pages::BuildCategoryPage(env, "栏目7"); });
}

void BM_KeywordPage(benchmark::State& state) {
  PagedBuild(state, 20, [](pages::PageEnvironment& env) { pages::BuildKeywordPage(env, Keyword(7, 3)); });
}

void BM_ForumPage(benchmark::State& state) {
  PagedBuild(state, 200, [](pages::PageEnvironment& env) { pages::BuildForumPage(env); });
}

void BM_ForumCategoryPage(benchmark::State& state) {
  PagedBuild(state, 200, [](pages::PageEnvironment& env) {
    env.view.viewKind = pages::ViewState::Category;
    env.view.subject = "栏目7";
    pages::BuildForumPage(env);
  });
}

void PagedArgs(benchmark::internal::Benchmark* bench) {
  for (const std::int64_t rows : {10'000, 1'000'000})
    for (const std::int64_t page : {1, 50})
      bench->Args({rows, page});
}

BENCHMARK(BM_CategoryPage)->Apply(PagedArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeywordPage)->Apply(PagedArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ForumPage)->Apply(PagedArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ForumCategoryPage)->Apply(PagedArgs)->Unit(benchmark::kMillisecond);

// Prints the 1,000,000 / 10,000 ratio of each measure after the usual table.
class RatioReporter : public benchmark::ConsoleReporter {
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
    const std::pair<std::string, std::string> families[] = {
        {"BM_PortalRead", ""},           {"BM_PortalMarks", ""},   {"BM_CategoryPage", "/1"},
        {"BM_CategoryPage", "/50"},      {"BM_KeywordPage", "/1"}, {"BM_KeywordPage", "/50"},
        {"BM_ForumPage", "/1"},          {"BM_ForumPage", "/50"},  {"BM_ForumCategoryPage", "/1"},
        {"BM_ForumCategoryPage", "/50"},
    };
    for (const auto& [name, page] : families) {
      const auto small = times_.find(name + "/10000" + page);
      const auto large = times_.find(name + "/1000000" + page);
      if (small == times_.end() || large == times_.end()) continue;
      std::printf("%s%s: %.2f ms at 10,000 rows, %.2f ms at 1,000,000 rows, ratio %.2f (goal <= 3)\n",
                  name.c_str(), page.empty() ? "" : (" page " + page.substr(1)).c_str(), small->second,
                  large->second, large->second / small->second);
    }
  }

private:
  std::map<std::string, double> times_;
};

} // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (std::getenv("LANSHAN_BENCH_KEEP")) return 0; // leave the databases for a closer look
  for (std::int64_t rows : {10'000, 1'000'000})
    std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                ("lanshan-bench-" + std::to_string(rows)));
  return 0;
}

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
#include "core/pages/category_page.h"
#include "core/pages/forum_page.h"
#include "core/pages/keyword_page.h"
#include "core/pages/portal_page.h"
#include "core/store/database.h"
#include "core/text/date_time.h"

#include "page_bench_fixture.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace lanshan;
using bench::kCategories;
using bench::kDays;
using bench::kKeywordsPerCategory;

std::string Keyword(int category, int keyword) {
  return "关键词" + std::to_string(category) + "_" + std::to_string(keyword);
}

void FillItems(store::Database& db, std::int64_t rows) {
  bench::FillCatalogue(db, Keyword);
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
}

bench::FixtureCache& Fixtures() {
  static bench::FixtureCache fixtures("lanshan-bench-", FillItems, "rows");
  return fixtures;
}

bench::PageFixture& FixtureFor(std::int64_t rows) {
  return Fixtures().For(rows);
}

settings::Settings PortalSettings() {
  settings::Settings s = bench::BenchSettings();
  s.bbs = s.tieba = s.blog = true;
  return s;
}

void Build(bench::PageFixture& fixture, const settings::Settings& s) {
  pages::ViewState view;
  bench::NullDisplay display;
  pages::PageEnvironment env = bench::Environment(fixture, s, view, display);
  pages::BuildPortalPage(env);
}

// Items a build shows: those it turns from unread to read.
std::vector<std::int64_t> ShownIds(bench::PageFixture& fixture, const settings::Settings& s) {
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
  bench::PageFixture& fixture = FixtureFor(state.range(0));
  const settings::Settings s = PortalSettings();
  Build(fixture, s); // warm the cache as a running program would be
  for (auto _ : state)
    Build(fixture, s);
}

void BM_PortalMarks(benchmark::State& state) {
  bench::PageFixture& fixture = FixtureFor(state.range(0));
  const settings::Settings s = PortalSettings();
  static std::map<std::int64_t, std::vector<std::int64_t>> shownBySize;
  std::vector<std::int64_t>& shownIds = shownBySize[state.range(0)];
  if (shownIds.empty()) shownIds = ShownIds(fixture, s);
  state.counters["marked"] = static_cast<double>(shownIds.size());
  for (auto _ : state) {
    state.PauseTiming();
    {
      store::Transaction transaction(*fixture.db);
      for (const auto id : shownIds)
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
  bench::PageFixture& fixture = FixtureFor(state.range(0));
  settings::Settings s = PortalSettings();
  s.clsnum = pageSize;
  const auto once = [&] {
    pages::ViewState view;
    view.pageNo = static_cast<int>(state.range(1));
    bench::NullDisplay display;
    pages::PageEnvironment env = bench::Environment(fixture, s, view, display);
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

} // namespace

int main(int argc, char** argv) {
  return bench::RunPageBenchmarks(argc, argv, Fixtures(),
                                  {{"BM_PortalRead", ""},
                                   {"BM_PortalMarks", ""},
                                   {"BM_CategoryPage", "1"},
                                   {"BM_CategoryPage", "50"},
                                   {"BM_KeywordPage", "1"},
                                   {"BM_KeywordPage", "50"},
                                   {"BM_ForumPage", "1"},
                                   {"BM_ForumPage", "50"},
                                   {"BM_ForumCategoryPage", "1"},
                                   {"BM_ForumCategoryPage", "50"}});
}

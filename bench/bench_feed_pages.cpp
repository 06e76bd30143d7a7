// Cost of the microblog and subscription pages as their tables grow: the
// microblog portal, one keyword's microblog page and the list of all
// subscription items, at 10,000 and 1,000,000 rows. The figure at 1,000,000
// rows should stay within a small multiple of the one at 10,000.
//
//   bench_feed_pages [--benchmark_filter=...]
//
// Every shown item is already read, so a build is queries, lines and the
// file write. Pages hold 50 rows. Half the other item rows are microblogs;
// one keyword ("热词") holds 3,000 microblogs at both sizes, so its page 50
// exists at both and the keyword measures show what the rest of the table
// costs it. Subscription rows spread over 100 subscribed pages in 10
// categories.
#include "core/pages/subscription_page.h"
#include "core/pages/weibo_page.h"
#include "core/store/database.h"
#include "core/text/date_time.h"

#include "page_bench_fixture.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace lanshan;
using bench::kCategories;
using bench::kDays;
using bench::kKeywordsPerCategory;

constexpr int kSubscriptionCategories = 10;
constexpr int kPagesPerCategory = 10;
constexpr char kHotKeyword[] = "热词";
constexpr std::int64_t kHotMicroblogs = 3'000;
constexpr int kPageSize = 50;

// Slot (0, 0) of the catalogue carries the hot keyword, so FillCatalogue registers it like any
// other keyword.
std::string Keyword(int category, int keyword) {
  return category == 0 && keyword == 0 ? std::string(kHotKeyword)
                                       : "关键词" + std::to_string(category) + "_" + std::to_string(keyword);
}

// Builds the keyword catalogue, then the item rows. Rows 0 to 2,999 are all the hot keyword's
// microblogs. Any random draw that lands on the hot keyword is moved to another keyword, so the
// hot keyword holds exactly 3,000 rows at both sizes. With 50 rows a page, that is 60 pages, so
// page 50 exists at 10,000 rows too.
void FillItems(store::Database& db, std::int64_t rows, std::mt19937_64& random) {
  bench::FillCatalogue(db, Keyword);
  const auto now = std::chrono::system_clock::now();
  std::uniform_int_distribution<int> category(0, kCategories - 1);
  std::uniform_int_distribution<int> keyword(0, kKeywordsPerCategory - 1);
  // Times fall between now and kDays days less one minute ago.
  std::uniform_int_distribution<long> age(0, static_cast<long>(kDays) * 86400 - 60);
  auto insert =
      db.Prepare("insert into newstab(keyid, keyword, title, bt, dtime, nrzy, url, source, cjdate, zt, "
                 "newstype, userdefine) values(0, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, 0)");
  for (std::int64_t i = 0; i < rows; ++i) {
    const bool hot = i < kHotMicroblogs;
    std::string key = Keyword(category(random), keyword(random));
    // The category and keyword draws happen for hot rows as well, so later rows get the same draws
    // whether or not they follow hot rows.
    if (key == kHotKeyword) key = Keyword(0, 1);
    if (hot) key = kHotKeyword;
    // Hot rows are all microblogs; the rest alternate, even i being microblogs. At 10,000 rows
    // that gives 3,000 + 3,500 microblogs.
    const bool weibo = hot || i % 2 == 0;
    const std::string time = text::FormatDateTime(now - std::chrono::seconds(age(random)));
    const std::string number = std::to_string(i);
    insert.Bind(1, key);
    insert.Bind(2, "<em>" + key + "</em>第" + number + "条");
    insert.Bind(3, key + "第" + number + "条");
    insert.Bind(4, time);
    // Only microblogs get content: a user link, emphasis, and image tags in both upper and lower
    // case. News rows get an empty string.
    insert.Bind(5, weibo ? "<a href=\"http://weibo.example.com/u" + number + "\">用户" + number +
                               "</a>：今天说到<em>" + key + "</em>，行情如何？<IMG src=\"/pic/" + number +
                               ".jpg\"> 转发<img src=\"http://img.example.com/" + number + ".jpg\">"
                         : std::string());
    insert.Bind(6, "http://news.example.com/" + number + ".html");
    insert.Bind(7, weibo ? "用户" + number : std::string("新浪财经"));
    // cjdate is the date part of the formatted time.
    insert.Bind(8, time.substr(0, 10));
    insert.Bind(9, weibo ? "微博" : "新闻");
    insert.Run();
  }
}

// Creates 10 categories with iord 1 to 10 and 10 valid pages under each. It keeps the 100 page ids
// so that each of the `rows` subscription items lands on one page, picked uniformly, aged up to 30
// days.
void FillSubscriptions(store::Database& db, std::int64_t rows, std::mt19937_64& random) {
  std::vector<std::int64_t> pages;
  for (int t = 0; t < kSubscriptionCategories; ++t) {
    db.Execute("insert into OrderTop(TopName, iord) values(?, ?)", "订阅栏目" + std::to_string(t), t + 1);
    const std::int64_t top = db.LastInsertId();
    for (int p = 0; p < kPagesPerCategory; ++p) {
      db.Execute("insert into OrderPage(webname, website, topid, isvalid) values(?, ?, ?, 1)",
                 "订阅网页" + std::to_string(t) + "_" + std::to_string(p),
                 "http://site" + std::to_string(t * kPagesPerCategory + p) + ".example.com/", top);
      pages.push_back(db.LastInsertId());
    }
  }
  const auto now = std::chrono::system_clock::now();
  // pages always holds 100 ids here, so the upper bound is 99.
  std::uniform_int_distribution<std::size_t> page(0, pages.size() - 1);
  std::uniform_int_distribution<long> age(0, 30L * 86400);
  auto insert = db.Prepare(
      "insert into blogstab(keyid, title, dtime, url, source, cjdate, zt) values(?, ?, ?, ?, ?, ?, 1)");
  for (std::int64_t i = 0; i < rows; ++i) {
    const std::string time = text::FormatDateTime(now - std::chrono::seconds(age(random)));
    insert.Bind(1, pages[page(random)]);
    insert.Bind(2, "订阅新闻第" + std::to_string(i) + "条");
    insert.Bind(3, time);
    insert.Bind(4, "http://site.example.com/" + std::to_string(i) + ".html");
    insert.Bind(5, "订阅来源");
    insert.Bind(6, time.substr(0, 10));
    insert.Run();
  }
}

// One engine seeded 42 feeds both fills in order, so the subscription rows depend on how many
// draws the items took. A given size always yields the same tables.
void FillTables(store::Database& db, std::int64_t rows) {
  std::mt19937_64 random(42);
  FillItems(db, rows, random);
  FillSubscriptions(db, rows, random);
}

bench::FixtureCache& Fixtures() {
  static bench::FixtureCache fixtures("lanshan-bench-feed-", FillTables,
                                      "item rows and as many subscription rows");
  return fixtures;
}

// clsnum sets the 50-row pages the header and the page-50 arguments assume.
settings::Settings FeedSettings() {
  settings::Settings s = bench::BenchSettings();
  s.clsnum = kPageSize;
  return s;
}

// state.range(0) picks the fixture by row count and state.range(1) the page number. Each build
// gets a fresh view in microblog mode and a display that shows nothing, so no build carries state
// into the next.
template <class Build> void RunBuild(benchmark::State& state, Build build) {
  bench::PageFixture& fixture = Fixtures().For(state.range(0));
  const settings::Settings s = FeedSettings();
  const int pageNo = static_cast<int>(state.range(1));
  const auto once = [&] {
    pages::ViewState view;
    view.weiboMode = true;
    view.pageNo = pageNo;
    bench::NullDisplay display;
    pages::PageEnvironment env = bench::Environment(fixture, s, view, display);
    build(env);
  };
  once(); // warm the cache as a running program would be
  for (auto _ : state)
    once();
}

void BM_WeiboPortal(benchmark::State& state) {
  RunBuild(state, [](pages::PageEnvironment& env) { pages::BuildWeiboPortal(env); });
}

void BM_WeiboKeyword(benchmark::State& state) {
  RunBuild(state, [](pages::PageEnvironment& env) { pages::BuildWeiboKeywordPage(env, kHotKeyword); });
}

void BM_Subscriptions(benchmark::State& state) {
  RunBuild(state, [](pages::PageEnvironment& env) {
    // The lambda runs after RunBuild has set up the view, so these settings replace its microblog
    // mode for this page only.
    env.view.viewKind = pages::ViewState::AllSubscriptions;
    env.view.weiboMode = false;
    pages::BuildSubscriptionPage(env);
  });
}

// The portal is measured at page 1 only.
BENCHMARK(BM_WeiboPortal)->Args({10'000, 1})->Args({1'000'000, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeiboKeyword)
    ->Args({10'000, 1})
    ->Args({1'000'000, 1})
    ->Args({10'000, 50})
    ->Args({1'000'000, 50})
    ->Unit(benchmark::kMillisecond);
// At 10,000 rows the subscription list has 200 pages of 50, so page 50 is real work at both sizes.
BENCHMARK(BM_Subscriptions)
    ->Args({10'000, 1})
    ->Args({1'000'000, 1})
    ->Args({10'000, 50})
    ->Args({1'000'000, 50})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  // Each pair names a registered family with the page argument it runs at, matching the
  // registrations above.
  return bench::RunPageBenchmarks(argc, argv, Fixtures(),
                                  {{"BM_WeiboPortal", "1"},
                                   {"BM_WeiboKeyword", "1"},
                                   {"BM_WeiboKeyword", "50"},
                                   {"BM_Subscriptions", "1"},
                                   {"BM_Subscriptions", "50"}});
}

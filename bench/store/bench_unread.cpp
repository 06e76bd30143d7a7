// Cost of the unread count the one-second tick asks for every 8 seconds, and
// of the reminder window's list, as the item tables grow. Only the unread rows
// are read (partial indexes on zt=0), so with 1,000 unread items the figure at
// 1,000,000 stored items should stay within a small multiple of the one at
// 10,000.
//
//   bench_unread [--benchmark_filter=...]
//
//   count     - the status bar's count: unread items of every enabled kind
//               within 15 days, plus unread subscription items;
//   list      - the reminder window's three grouped reads;
//   all-unread - the count at 1,000,000 items when every one of them is
//               unread (after a crash of the pages, or a long absence).
// Every item lies inside the 15-day window, so the window itself never
// narrows the work. A tenth of the rows are subscription items.
#include "core/notify/reminder_list.h"
#include "core/notify/unread_count.h"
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
using bench::kCategories;
using bench::kDays;
using bench::kKeywordsPerCategory;

constexpr std::int64_t kUnread = 1'000;
constexpr int kSubscribedPages = 40;

std::string Keyword(int category, int keyword) {
  return "关键词" + std::to_string(category) + "_" + std::to_string(keyword);
}

void FillItems(store::Database& db, std::int64_t rows) {
  bench::FillCatalogue(db, Keyword);
  for (int p = 0; p < kSubscribedPages; ++p) {
    db.Execute("insert into OrderTop(TopName, iord) values(?, ?)", "订阅栏目" + std::to_string(p % 8), p);
    db.Execute(
        "insert into OrderPage(webname, website, topid, isvalid) values(?, 'http://s.example.com/', ?, 1)",
        "订阅网页" + std::to_string(p), db.LastInsertId());
  }
  const auto now = std::chrono::system_clock::now();
  std::mt19937_64 random(42);
  std::uniform_int_distribution<int> category(0, kCategories - 1);
  std::uniform_int_distribution<int> keyword(0, kKeywordsPerCategory - 1);
  std::uniform_int_distribution<int> kind(0, 7);
  std::uniform_int_distribution<int> page(1, kSubscribedPages);
  std::uniform_int_distribution<long> age(0, static_cast<long>(kDays - 1) * 86400);
  static const char* const kKinds[] = {"新闻", "新闻", "新闻", "新闻", "论坛", "贴吧", "博客", "微博"};
  auto news = db.Prepare("insert into newstab(keyid, keyword, title, bt, dtime, url, source, cjdate, zt, "
                         "newstype, userdefine) values(0, ?, 't', 't', ?, ?, '新浪财经', ?, ?, ?, 0)");
  auto subscribed = db.Prepare("insert into blogstab(keyid, title, dtime, url, source, zt) "
                               "values(?, 't', ?, ?, '博客', ?)");
  const std::int64_t every = rows / kUnread; // one unread row in every `every`
  for (std::int64_t i = 0; i < rows; ++i) {
    const std::string time = text::FormatDateTime(now - std::chrono::seconds(age(random)));
    const bool unread = i % every == 0;
    const std::string url = "http://news.example.com/" + std::to_string(i) + ".html";
    if (i % 10 == 9) {
      subscribed.BindAll(page(random), time, url, unread ? 0 : 1);
      subscribed.Run();
      continue;
    }
    news.BindAll(Keyword(category(random), keyword(random)), time, url, time.substr(0, 10), unread ? 0 : 1,
                 kKinds[kind(random)]);
    news.Run();
  }
}

bench::FixtureCache& Fixtures() {
  static bench::FixtureCache fixtures("lanshan-bench-unread-", FillItems, "rows");
  return fixtures;
}

settings::Settings CountSettings() {
  settings::Settings s = bench::BenchSettings();
  s.bbs = s.tieba = s.weibo = s.blog = true;
  return s;
}

void BM_UnreadCount(benchmark::State& state) {
  bench::PageFixture& fixture = Fixtures().For(state.range(0));
  const settings::Settings s = CountSettings();
  std::int64_t count = notify::CountUnread(*fixture.db, s, std::chrono::system_clock::now());
  for (auto _ : state)
    count = notify::CountUnread(*fixture.db, s, std::chrono::system_clock::now());
  state.counters["unread"] = static_cast<double>(count);
}

void BM_ReminderList(benchmark::State& state) {
  bench::PageFixture& fixture = Fixtures().For(state.range(0));
  const settings::Settings s = CountSettings();
  std::size_t lines = 0;
  for (auto _ : state)
    lines = notify::LoadReminderList(*fixture.db, s, std::chrono::system_clock::now()).size();
  state.counters["lines"] = static_cast<double>(lines);
}

// Last: it leaves every row of the large table unread until it is done.
void BM_UnreadCountAllUnread(benchmark::State& state) {
  bench::PageFixture& fixture = Fixtures().For(bench::kLargeRows);
  fixture.db->ExecuteScript("create temp table readrows as select id from newstab where zt=1;"
                            "create temp table readsubscribed as select id from blogstab where zt=1;"
                            "update newstab set zt=0; update blogstab set zt=0;");
  const settings::Settings s = CountSettings();
  std::int64_t count = notify::CountUnread(*fixture.db, s, std::chrono::system_clock::now());
  for (auto _ : state)
    count = notify::CountUnread(*fixture.db, s, std::chrono::system_clock::now());
  state.counters["unread"] = static_cast<double>(count);
  fixture.db->ExecuteScript("update newstab set zt=1 where id in (select id from readrows);"
                            "update blogstab set zt=1 where id in (select id from readsubscribed);"
                            "drop table readrows; drop table readsubscribed;");
}

BENCHMARK(BM_UnreadCount)->Arg(bench::kSmallRows)->Arg(bench::kLargeRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReminderList)->Arg(bench::kSmallRows)->Arg(bench::kLargeRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnreadCountAllUnread)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  return bench::RunPageBenchmarks(argc, argv, Fixtures(), {{"BM_UnreadCount", ""}, {"BM_ReminderList", ""}});
}

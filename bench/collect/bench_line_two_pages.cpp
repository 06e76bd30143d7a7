// Line two's result-page parsers on pages of 100 and 1,000 blocks: parsing
// walks an offset through the page instead of deleting its front, so ten
// times the blocks should cost at most twelve times the time (compare the two
// rows of each parser). The same holds for a page of 80 KB and 800 KB without
// any block's start marker (Tieba, microblog and site search).
//
//   bench_line_two_pages --benchmark_repetitions=3
#include "collect/line_two_pages.h"
#include "core/collect/bing_news_search.h"
#include "core/collect/forum_search.h"
#include "core/collect/microblog_search.h"
#include "core/collect/site_search.h"
#include "core/collect/tieba_search.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace lanshan::collect;

// Builds `blocks` post blocks, each opened by an s_post div, then one empty s_post div before the
// page closes, so blocks=100 gives 101 s_post markers with the last one holding no title, link or
// date.
std::string TiebaPage(int blocks) {
  std::string page = "<html><body>";
  for (int i = 0; i < blocks; ++i)
    page += "<div class=\"s_post\"><span class=\"p_title\"><a href=\"/p/" + std::to_string(i) +
            "\" class=\"bluelink\" target=\"_blank\" >今日<em>港股</em>大涨第" + std::to_string(i) +
            "帖</a></span><div class=\"p_content\">正文正文正文</div>贴吧：<a href=\"/f\"><font "
            "class=\"p_violet\">股吧</font></a>作者：<a href=\"/h\"><font class=\"p_violet\">甲</font></a> "
            "<font class=\"p_green\">2026-03-10 09:00</font></div>";
  return page + "<div class=\"s_post\"></div></body></html>";
}

// Each block is an li with id wb<i> inside the ol with id weibo, and its link and title carry the
// index i; after the list closes comes a single 下一页 link, outside every block.
std::string MicroblogPage(int blocks) {
  std::string page = "<html><body><ol class=\"holder\" id=\"weibo\">";
  for (int i = 0; i < blocks; ++i)
    page += "<li id=\"wb" + std::to_string(i) + "\"><div class=\"weibo_face\"><a href=\"http://x/" +
            std::to_string(i) + "\">恒生指数与<em>港股</em>第" + std::to_string(i) +
            "条</a></div><div class=\"weibo_info\"><div class=\"weibo_rootnick\">某人</div><div "
            "class=\"m\">5分钟前&nbsp;-&nbsp;新浪微博</div></div></li>";
  return page + "</ol><a href=\"/s\">下一页&gt;</a></body></html>";
}

// Items per iteration equal the block count, so items_per_second compares directly across the two
// sizes: for example, 1 ms for 100 blocks and 12 ms for 1,000 gives 100,000 and about 83,000 items
// per second.
void BM_TiebaPage(benchmark::State& state) {
  const std::string page = TiebaPage(static_cast<int>(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(ParseTiebaPage(page, "http://t"));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_MicroblogPage(benchmark::State& state) {
  const std::string page = MicroblogPage(static_cast<int>(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(ParseMicroblogPage(page));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The markup comes from the testing:: page builders; each entry's address and title carry i, so no
// two blocks are alike.
std::string RealtimePage(int blocks) {
  std::vector<testing::RealtimeEntry> entries;
  for (int i = 0; i < blocks; ++i)
    entries.push_back({"http://bbs.example/" + std::to_string(i), "<em>茅台</em>讨论" + std::to_string(i),
                       "天涯社区&nbsp;-&nbsp;5分钟前"});
  return testing::PageRealtime(entries, true);
}

std::string GooglePage(int blocks) {
  std::vector<testing::GoogleEntry> entries;
  for (int i = 0; i < blocks; ++i)
    entries.push_back({"http://g.example/" + std::to_string(i), "某论坛帖子" + std::to_string(i) + " - 股吧",
                       "2013年10月29日"});
  return testing::PageGoogle(entries);
}

std::string BingPage(int blocks) {
  std::vector<testing::BingEntryText> entries;
  for (int i = 0; i < blocks; ++i)
    entries.push_back({"http://n.example/" + std::to_string(i),
                       "<strong>茅台</strong>新闻" + std::to_string(i), "今日<strong>茅台</strong>大涨",
                       "新浪财经", "2013/10/29"});
  return testing::PageBing(entries);
}

// These three report bytes rather than items. The page grows with the block count, so parsing that
// grows linearly keeps bytes_per_second about equal between Arg(100) and Arg(1000).
void BM_BaiduRealtimePage(benchmark::State& state) {
  const std::string page = RealtimePage(static_cast<int>(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(ParseBaiduRealtimePage(page));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}

void BM_GoogleForumPage(benchmark::State& state) {
  const std::string page = GooglePage(static_cast<int>(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(ParseGoogleForumPage(page));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}

void BM_BingNewsPage(benchmark::State& state) {
  const std::string page = BingPage(static_cast<int>(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(ParseBingNewsPage(page));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}

// With no Unit set, times print in the library's default nanoseconds; the rows are labelled by the
// bare argument rather than a name.
BENCHMARK(BM_BaiduRealtimePage)->Arg(100)->Arg(1000);
BENCHMARK(BM_GoogleForumPage)->Arg(100)->Arg(1000);
BENCHMARK(BM_BingNewsPage)->Arg(100)->Arg(1000);

BENCHMARK(BM_TiebaPage)->Arg(100)->Arg(1000);
BENCHMARK(BM_MicroblogPage)->Arg(100)->Arg(1000);

// A page without start markers, of state.range(0) KB, through one parser.
template <class Parse> void NoMarkerPage(benchmark::State& state, Parse parse) {
  // The range is scaled by 1000, not 1024, so Arg(80) asks for 80,000 bytes; the byte rate below
  // uses page.size(), the length actually built.
  const std::string page = testing::PageWithoutStartMarkers(static_cast<std::size_t>(state.range(0)) * 1000);
  for (auto _ : state)
    benchmark::DoNotOptimize(parse(page));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}

// Each lambda adapts one parser to the single-argument call NoMarkerPage makes, with Tieba's base
// address the same as in BM_TiebaPage.
void BM_TiebaNoMarkerPage(benchmark::State& state) {
  NoMarkerPage(state, [](const std::string& page) { return ParseTiebaPage(page, "http://t"); });
}
void BM_MicroblogNoMarkerPage(benchmark::State& state) {
  NoMarkerPage(state, [](const std::string& page) { return ParseMicroblogPage(page); });
}
void BM_SiteSearchNoMarkerPage(benchmark::State& state) {
  NoMarkerPage(state, [](const std::string& page) { return ParseSiteSearchPage(page); });
}

// ArgName labels the rows KB:80 and KB:800, the same tenfold step as the block benchmarks.
BENCHMARK(BM_TiebaNoMarkerPage)->ArgName("KB")->Arg(80)->Arg(800);
BENCHMARK(BM_MicroblogNoMarkerPage)->ArgName("KB")->Arg(80)->Arg(800);
BENCHMARK(BM_SiteSearchNoMarkerPage)->ArgName("KB")->Arg(80)->Arg(800);

} // namespace

// Supplies main, which reads flags such as --benchmark_repetitions and runs every benchmark
// registered above.
BENCHMARK_MAIN();

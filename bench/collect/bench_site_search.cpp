// Parsing a result page of the site search: a page with 10× the blocks
// should cost about 10× the time (the parser walks an offset, it never
// copies the rest of the page per entry). Compare blocks:100 with blocks:1000
// and blocks:1000 with blocks:10000.
//
//   bench_site_search --benchmark_repetitions=3
#include "core/collect/site_search.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string Page(int blocks) {
  std::string page = "<html><head><title>360</title></head><body> <div id=\"container\"><ul>";
  for (int n = 0; n < blocks; ++n)
    page += "<li class=\"res-list\"><h3><a href=\"http://news.example.com/" + std::to_string(n) +
            ".html\" target=\"_blank\"><em>新能源</em>汽车销量再创新高第" + std::to_string(n) +
            "条</a><span>新华网 2026-03-10 09:00:00</span></h3><p>摘要文字摘要文字</p></li>";
  return page + "</ul></div></body></html>";
}

void BM_ParseSiteSearchPage(benchmark::State& state) {
  const std::string page = Page(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto parsed = lanshan::collect::ParseSiteSearchPage(page);
    benchmark::DoNotOptimize(parsed);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseSiteSearchPage)->ArgName("blocks")->Arg(100)->Arg(1000)->Arg(10000);

} // namespace

BENCHMARK_MAIN();

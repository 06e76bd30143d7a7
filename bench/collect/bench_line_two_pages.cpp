// Line two's result-page parsers on pages of 100 and 1,000 blocks: parsing
// walks an offset through the page, so ten times the blocks should cost about
// ten times the time (compare the two Args of each family).
//
//   bench_line_two_pages --benchmark_repetitions=3
#include "core/collect/microblog_search.h"
#include "core/collect/tieba_search.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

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

std::string MicroblogPage(int blocks) {
  std::string page = "<html><body><ol class=\"holder\" id=\"weibo\">";
  for (int i = 0; i < blocks; ++i)
    page += "<li id=\"wb" + std::to_string(i) + "\"><div class=\"weibo_face\"><a href=\"http://x/" +
            std::to_string(i) + "\">恒生指数与<em>港股</em>第" + std::to_string(i) +
            "条</a></div><div class=\"weibo_info\"><div class=\"weibo_rootnick\">某人</div><div "
            "class=\"m\">5分钟前&nbsp;-&nbsp;新浪微博</div></div></li>";
  return page + "</ol><a href=\"/s\">下一页&gt;</a></body></html>";
}

void BM_TiebaPage(benchmark::State& state) {
  const std::string page = TiebaPage(static_cast<int>(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(lanshan::collect::ParseTiebaPage(page, "http://t"));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_MicroblogPage(benchmark::State& state) {
  const std::string page = MicroblogPage(static_cast<int>(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(lanshan::collect::ParseMicroblogPage(page));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_TiebaPage)->Arg(100)->Arg(1000);
BENCHMARK(BM_MicroblogPage)->Arg(100)->Arg(1000);

BENCHMARK_MAIN();

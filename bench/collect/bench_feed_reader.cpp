// The feed reader's CPU per feed: an RSS 2.0 feed of 100 entries and one of
// 1,000 (each entry a title, a relative link, an RFC 822 date with a zone and
// an escaped HTML description), and an Atom feed of the same sizes. The
// 1,000-entry time over the 100-entry time shows whether reading is linear
// (goal: at most 12×; goal per 100-entry feed: at most 2 ms).
//
//   bench_feed_reader --benchmark_repetitions=3
#include "core/collect/feed_reader.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace lanshan::collect;

std::string Description(int i) {
  return "&lt;p&gt;第" + std::to_string(i) +
         "条：央行宣布下调存款准备金率0.5个百分点，释放长期资金约1万亿元。&amp;nbsp;"
         "&lt;a href=&quot;/more&quot;&gt;详情&lt;/a&gt;&lt;/p&gt;";
}

std::string Rss(int entries) {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?><rss version=\"2.0\"><channel><title>财经</title>";
  for (int i = 0; i < entries; ++i)
    xml += "<item><title>央行宣布降准 释放长期资金" + std::to_string(i) + "</title><link>/news/2026/03/" +
           std::to_string(i) + ".htm</link><pubDate>Tue, 10 Mar 2026 08:" + std::to_string(10 + i % 50) +
           ":00 +0800</pubDate><guid>n" + std::to_string(i) + "</guid><description>" + Description(i) +
           "</description></item>\n";
  return xml + "</channel></rss>";
}

std::string Atom(int entries) {
  std::string xml = "<?xml version=\"1.0\"?><feed xmlns=\"http://www.w3.org/2005/Atom\"><title>财经</title>";
  for (int i = 0; i < entries; ++i)
    xml += "<entry><title type=\"html\">央行宣布降准 释放长期资金" + std::to_string(i) +
           "</title><link rel=\"alternate\" href=\"/news/" + std::to_string(i) +
           ".htm\"/><published>2026-03-10T08:10:00+08:00</published><updated>2026-03-10T09:00:00Z</updated>"
           "<summary type=\"html\">" +
           Description(i) + "</summary></entry>\n";
  return xml + "</feed>";
}

template <class Build> void ReadFeedBench(benchmark::State& state, Build build) {
  const int entries = static_cast<int>(state.range(0));
  const std::string feed = build(entries);
  for (auto _ : state) {
    Feed read = ReadFeed(feed, "http://www.bench.example.com/rss.xml");
    benchmark::DoNotOptimize(read);
    if (static_cast<int>(read.entries.size()) != entries) state.SkipWithError("entries lost");
  }
  state.counters["feed_KiB"] = static_cast<double>(feed.size()) / 1024.0;
  state.counters["entries_per_second"] =
      benchmark::Counter(static_cast<double>(entries), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ReadRss(benchmark::State& state) {
  ReadFeedBench(state, Rss);
}
void BM_ReadAtom(benchmark::State& state) {
  ReadFeedBench(state, Atom);
}

BENCHMARK(BM_ReadRss)->ArgName("entries")->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAtom)->ArgName("entries")->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

// Title similarity against a store of titles, and the crawler's page scan.
// Ratios matter, not absolute times:
//   - the prepared matchers (and the one-pair calls) against the classic
//     table, same titles, same cleaning; the ratios are printed at the end;
//   - a page ten times larger against the smaller one.
//
//   bench_text --benchmark_filter='Title|Edit' --benchmark_repetitions=5
#include "core/collect/article_check.h"
#include "core/collect/page_scan.h"
#include "core/text/title_similarity.h"
#include "text/edit_distance_reference.h" // tests/text

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace lanshan;

// Builds the character pool once, on first use, by cutting the source into 3-byte pieces. Each
// piece is one UTF-8 CJK character, so every entry is a whole character.
const std::vector<std::string>& Hanzi() {
  static const std::vector<std::string> chars = [] {
    const std::string source = "央行宣布下调存款准备金率个百分点股票基金市场上涨下跌公司发布公告业绩增长"
                               "投资者关注板块行情指数收盘创新高科技银行证券保险地产能源汽车医药消费";
    std::vector<std::string> out;
    for (std::size_t i = 0; i < source.size(); i += 3)
      out.push_back(source.substr(i, 3));
    return out;
  }();
  return chars;
}

// Gives `length` random characters from the pool, with a full-width comma after every ninth. A
// 40-character title carries 4 commas, after characters 9, 18, 27 and 36, and is 44 characters
// long.
std::string RandomTitle(std::mt19937& rng, int length) {
  std::uniform_int_distribution<std::size_t> pick(0, Hanzi().size() - 1);
  std::string s;
  for (int i = 0; i < length; ++i) {
    s += Hanzi()[pick(rng)];
    if (i % 9 == 8) s += "，";
  }
  return s;
}

// `nearLength`: every stored title within 4 characters of the new one, so the
// width pre-check never short-cuts and every pair is measured.
struct TitleSet {
  std::string newTitle;
  std::vector<std::string> stored;
};

// The rng is seeded with 42, so every benchmark and every call compares the same 1,000 stored
// titles against the same 40-character new title. With `nearLength` false, stored lengths range
// from 20 to 60 characters, so many pairs differ widely in width.
TitleSet MakeTitles(bool nearLength) {
  std::mt19937 rng(42);
  TitleSet set;
  set.newTitle = RandomTitle(rng, 40);
  std::uniform_int_distribution<int> any(20, 60);
  std::uniform_int_distribution<int> near(36, 44);
  for (int i = 0; i < 1000; ++i) {
    // Every tenth stored title, 100 in all, is the new title with one 3-byte character overwritten
    // at byte 0, 30 or 60. Those are characters 0, 10 or 20, never one of the commas, and these
    // entries draw nothing from rng.
    if (i % 10 == 0) {
      // A few near-duplicates: one character changed.
      std::string t = set.newTitle;
      t.replace(3 * (i % 30), 3, Hanzi()[static_cast<std::size_t>(i) % Hanzi().size()]);
      set.stored.push_back(t);
    } else {
      set.stored.push_back(RandomTitle(rng, nearLength ? near(rng) : any(rng)));
    }
  }
  return set;
}

// The classic table on the same cleaned titles the fast paths see.
double ClassicTitleSimilarity(std::string_view newTitle, std::string_view storedTitle) {
  // Cleans both titles on every call, as the fast paths do, so the table is timed with the same
  // cleaning cost and the same width slack.
  return text::testing::ReferenceSimilarityOfCleaned(
      text::CleanNewTitle(newTitle), text::CleanStoredTitle(storedTitle), text::kTitleWidthSlack);
}

void CountTitles(benchmark::State& state, std::size_t titles) {
  // With an iteration-invariant rate the library multiplies the count by the iterations and
  // divides by the elapsed time, giving stored titles compared per second.
  state.counters["titles/s"] =
      benchmark::Counter(static_cast<double>(titles), benchmark::Counter::kIsIterationInvariantRate);
}

// The way the collectors compare: one matcher per new title.
void BM_TitleMatcherAgainstStore(benchmark::State& state) {
  const TitleSet set = MakeTitles(state.range(0) != 0);
  for (auto _ : state) {
    // The matcher is built inside the loop, so its preparation for the new title is paid once per
    // sweep of the store, as a collector pays it once per new title.
    const text::TitleMatcher matcher(set.newTitle);
    double best = 0;
    for (const std::string& stored : set.stored)
      best = std::max(best, matcher.SimilarityTo(stored));
    // Keeps the maximum alive so the comparisons that produce it cannot be optimised away.
    benchmark::DoNotOptimize(best);
  }
  CountTitles(state, set.stored.size());
}
// Arg 0 draws stored titles of any length and Arg 1 near-length ones; the run names end in /0 and
// /1, matching the pairs PrintRatios looks up.
BENCHMARK(BM_TitleMatcherAgainstStore)->Name("TitleSimilarity/matcher")->Arg(0)->Arg(1);

// Takes the similarity function as a template argument, so each function is timed through the same
// loop, called once per stored title with no prepared state.
template <double (*Similarity)(std::string_view, std::string_view)>
void BM_TitleAgainstStore(benchmark::State& state) {
  const TitleSet set = MakeTitles(state.range(0) != 0);
  for (auto _ : state) {
    double best = 0;
    for (const std::string& stored : set.stored)
      best = std::max(best, Similarity(set.newTitle, stored));
    benchmark::DoNotOptimize(best);
  }
  CountTitles(state, set.stored.size());
}

// Wraps the one-pair call in the exact signature the template's function-pointer parameter
// requires.
double PairTitleSimilarity(std::string_view a, std::string_view b) {
  return text::TitleSimilarity(a, b);
}

BENCHMARK(BM_TitleAgainstStore<PairTitleSimilarity>)->Name("TitleSimilarity/pairwise")->Arg(0)->Arg(1);
BENCHMARK(BM_TitleAgainstStore<ClassicTitleSimilarity>)->Name("TitleSimilarity/classic_dp")->Arg(0)->Arg(1);

// The distance alone, on cleaned titles of near length.
struct CleanedSet {
  std::string newTitle;
  std::vector<std::string> stored;
};

// Cleans every title once, before timing, so the distance benchmarks measure the distance alone;
// it is built from the near-length set.
CleanedSet MakeCleanedTitles() {
  const TitleSet set = MakeTitles(true);
  CleanedSet cleaned{text::CleanNewTitle(set.newTitle), {}};
  for (const std::string& stored : set.stored)
    cleaned.stored.push_back(text::CleanStoredTitle(stored));
  return cleaned;
}

void BM_DistanceMatcher(benchmark::State& state) {
  const CleanedSet set = MakeCleanedTitles();
  for (auto _ : state) {
    // Built per iteration, like the title matcher, so its setup counts in each sweep of the store.
    const text::DistanceMatcher matcher(set.newTitle);
    std::size_t total = 0;
    for (const std::string& stored : set.stored)
      total += matcher.DistanceTo(stored);
    benchmark::DoNotOptimize(total);
  }
  CountTitles(state, set.stored.size());
}
BENCHMARK(BM_DistanceMatcher)->Name("EditDistance/matcher");

template <std::size_t (*Distance)(std::string_view, std::string_view)>
void BM_DistanceAgainstStore(benchmark::State& state) {
  const CleanedSet set = MakeCleanedTitles();
  for (auto _ : state) {
    std::size_t total = 0;
    for (const std::string& stored : set.stored)
      total += Distance(set.newTitle, stored);
    benchmark::DoNotOptimize(total);
  }
  CountTitles(state, set.stored.size());
}
// These names carry no argument, so they match the EditDistance entries of PrintRatios exactly as
// written.
BENCHMARK(BM_DistanceAgainstStore<text::EditDistance>)->Name("EditDistance/pairwise");
BENCHMARK(BM_DistanceAgainstStore<text::testing::ClassicEditDistance>)->Name("EditDistance/classic_dp");

// A list page: `anchors` headline items with dates and navigation, padded
// to about `bytes`; the article text run comes last.
std::string MakePage(int anchors, std::size_t bytes) {
  // The fixed seed gives the same page on every run. The head's script holds an anchor inside a
  // string literal, and the nav holds a select, both ahead of the list.
  std::mt19937 rng(7);
  std::string page =
      "<html><head><title>新闻列表</title><script>var x='<a href=s.html>s</a>';</script></head>"
      "<body><div class=nav><select><option>1</option></select>";
  for (int i = 0; i < anchors; ++i) {
    page += "<li><a href=\"/news/2013/10/art" + std::to_string(i) + ".html\" title=\"" +
            RandomTitle(rng, 24) + "\" target=_blank>" + RandomTitle(rng, 12) +
            "...</a><span>2013-10-29</span></li>\n";
  }
  // Pads with paragraphs until the page is within 1,000 bytes of `bytes`; if the anchors alone
  // already reach that, no padding is added.
  while (page.size() + 1000 < bytes)
    page += "<p>" + RandomTitle(rng, 30) + "</p>\n";
  // Closes with two pagination links around a 200-character run of text, which is the last text on
  // the page.
  page += "</div><a href=/a>上页</a>" + RandomTitle(rng, 200) + "<a href=/b>下页</a></body></html>";
  return page;
}

void BM_ScanPage(benchmark::State& state) {
  const int anchors = static_cast<int>(state.range(0));
  // The args are the anchor count and the target size: {500, 100 KB} and {5000, 1 MB}, so the
  // second page is ten times the first in both.
  const std::string page = MakePage(anchors, static_cast<std::size_t>(state.range(1)));
  std::size_t found = 0;
  for (auto _ : state) {
    const auto list = collect::ExtractAnchors(page, "http://news.example.com/list/index.html");
    // The article check runs over the same page in each iteration, so the timing covers both scans
    // together.
    const auto article = collect::ArticleCheck("短标题", page, collect::kSiteCrawlerRunThreshold, false);
    found = list.size();
    benchmark::DoNotOptimize(article.isArticle);
  }
  // Bytes processed over all iterations gives the throughput column; anchors_kept is the count
  // from the last iteration.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(page.size()));
  state.counters["anchors_kept"] = static_cast<double>(found);
  state.counters["page_kB"] = static_cast<double>(page.size()) / 1024.0;
}
BENCHMARK(BM_ScanPage)
    ->Name("ExtractAnchorsArticleCheck")
    ->Args({500, 100 * 1024})
    ->Args({5000, 1024 * 1024})
    ->Unit(benchmark::kMillisecond);

// The console table, plus the ratios of the classic table's time to the fast
// paths' (CPU time: the best repetition, or the median when only aggregates
// are reported).
class RatioReporter : public benchmark::ConsoleReporter {
public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}

  // Passes the runs to the console table first, then records CPU time per name. It keeps the
  // minimum over plain repetitions and the value of the median aggregate.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const double t = run.GetAdjustedCPUTime();
      if (run.run_type == Run::RT_Iteration) {
        // try_emplace stores the first repetition's time, and later ones only lower it, so
        // repetitions of 12, 10, 11, 13 and 10 ms keep 10.
        auto [it, added] = best_.try_emplace(run.run_name.str(), t);
        if (!added) it->second = std::min(it->second, t);
      } else if (run.aggregate_name == "median") {
        median_[run.run_name.str()] = t;
      }
    }
  }

  // Prints each fast path's speed-up over the classic table as s / f, so a classic 50 ms against a
  // matcher 5 ms prints 10.0x. Pairs with a side missing, such as one filtered out, are skipped,
  // and the heading appears only once a pair is printed.
  void PrintRatios() const {
    const std::pair<const char*, const char*> pairs[] = {
        {"EditDistance/classic_dp", "EditDistance/matcher"},
        {"EditDistance/classic_dp", "EditDistance/pairwise"},
        {"TitleSimilarity/classic_dp/0", "TitleSimilarity/matcher/0"},
        {"TitleSimilarity/classic_dp/1", "TitleSimilarity/matcher/1"},
        {"TitleSimilarity/classic_dp/0", "TitleSimilarity/pairwise/0"},
        {"TitleSimilarity/classic_dp/1", "TitleSimilarity/pairwise/1"},
    };
    bool header = false;
    for (const auto& [slow, fast] : pairs) {
      const double s = Time(slow);
      const double f = Time(fast);
      if (s <= 0 || f <= 0) continue;
      if (!header) std::printf("\nspeed-up over the classic table (CPU time):\n");
      header = true;
      std::printf("  %-28s %6.1fx\n", fast, s / f);
    }
  }

private:
  // Prefers the best repetition over the median; 0 marks a name never reported, which PrintRatios
  // treats as missing.
  double Time(const std::string& name) const {
    if (const auto it = best_.find(name); it != best_.end()) return it->second;
    if (const auto it = median_.find(name); it != median_.end()) return it->second;
    return 0;
  }

  std::map<std::string, double> best_;
  std::map<std::string, double> median_;
};

} // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Leftover arguments the library does not recognise end the run with exit code 1.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Called only after every benchmark has run, since each ratio needs both of its sides recorded.
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}

// A simulated day of the info-source website crawler against 20 unchanging
// websites of 5 pages each (a start page of 20 KB linking 4 articles of
// 10 KB, mode "快速采集"), served in-process. The pass clock is simulated:
// every request the server answers moves it on by kRequestMs (a site on the
// internet answers in about that), and the wait the pass asks for before its
// next pass (the crawl gap) moves it on at once, so no day is slept.
//
// Bytes are what the server sent: status line, header fields and body.
//   before:   gap 0, no validators: passes back to back all day. Every pass
//             of unchanging sites is the same, so 3 passes are run and their
//             mean is multiplied by the passes that fit into the day.
//   gap_only: the default gap (10 min), no validators, the whole day run.
//   after:    the default gap and conditional requests, the whole day run.
// repeats_conditional: the share of requests for an address already asked
// for that carried its validators (If-None-Match / If-Modified-Since).
// cpu_ms_*: the crawler thread's CPU time (the server runs on its own
// threads). cpu_ms_full_plain / cpu_ms_full_validators: a repeat pass that
// reads every page whole (the server ignoring validators), without and with
// the validators kept and sent, interleaved; cpu_ms_pass_304: a pass of the
// polite day answered by 304s; cpu_s_day_before / cpu_s_day_after: the
// crawler's CPU time over the whole day.
//
//   bench_polite_crawl
#include "bench_support.h"
#include "collect/crawl_bench_settings.h"
#include "core/collect/web_thread.h"
#include "core/settings/settings_store.h"
#include "core/store/delivered_database.h"
#include "core/store/startup_database.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace {

using namespace lanshan;
using namespace std::chrono_literals;
using SystemTime = std::chrono::system_clock::time_point;

constexpr int kSites = 20;
constexpr int kArticles = 4;
constexpr auto kRequestMs = 250ms;
constexpr auto kDay = 24h;
constexpr int kDefaultGap = 10;
constexpr int kBeforeSample = 3;

std::string Filler(std::size_t bytes) {
  std::string text;
  while (text.size() < bytes)
    text += "<p>今日市场消息平稳，各板块走势分化，成交量与昨日持平。</p>\n";
  return text;
}

std::string StartPage(int site) {
  std::string page = "<html><head><title>站" + std::to_string(site) + "</title></head><body>";
  for (int a = 1; a <= kArticles; ++a)
    page += "<a href=\"a" + std::to_string(a) + ".htm\">央行降准消息第" + std::to_string(site) + "站第" +
            std::to_string(a) + "篇</a>";
  return page + Filler(20'000) + "</body></html>";
}

std::string ArticlePage() {
  std::string run;
  for (int i = 0; i < 130; ++i)
    run += "文";
  return "<html><body><a href=\"/\">首页</a><p>2026-03-10 09:00 " + run + "</p>" + Filler(10'000) +
         "<a href=\"/about.htm\">关于</a></body></html>";
}

// The sites, a simulated clock moved by every answer, and what was sent.
class DayServer {
public:
  DayServer() {
    const std::string article = ArticlePage();
    for (int s = 0; s < kSites; ++s) {
      const std::string dir = "/site" + std::to_string(s) + "/";
      pages_[dir + "index.htm"] = StartPage(s);
      for (int a = 1; a <= kArticles; ++a)
        pages_[dir + "a" + std::to_string(a) + ".htm"] = article;
    }
    server_.Get(".*", [this](const httplib::Request& r, httplib::Response& res) { Answer(r, res); });
    server_.set_logger([this](const httplib::Request&, const httplib::Response& res) { Count(res); });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running())
      std::this_thread::sleep_for(1ms);
  }
  ~DayServer() {
    server_.stop();
    thread_.join();
  }

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  SystemTime Now() const { return SystemTime(std::chrono::milliseconds(nowMs_.load())); }
  void Advance(std::chrono::milliseconds by) { nowMs_ += by.count(); }
  // Off: every page is sent whole, whatever the request carries.
  void HonourValidators(bool on) { honour_ = on; }
  void SetNow(SystemTime at) {
    nowMs_ = std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count();
  }

  struct Tally {
    long long requests = 0;
    long long bytes = 0;
    long long repeats = 0;
    long long conditionalRepeats = 0;
  };
  Tally Take() {
    std::lock_guard lock(mutex_);
    const Tally tally = tally_;
    tally_ = {};
    asked_.clear();
    return tally;
  }

private:
  void Answer(const httplib::Request& r, httplib::Response& res) {
    nowMs_ += kRequestMs.count();
    const bool conditional = r.has_header("If-None-Match") || r.has_header("If-Modified-Since");
    {
      std::lock_guard lock(mutex_);
      ++tally_.requests;
      if (!asked_.insert(r.path).second) {
        ++tally_.repeats;
        if (conditional) ++tally_.conditionalRepeats;
      }
    }
    const auto page = pages_.find(r.path);
    if (page == pages_.end()) {
      res.status = 404;
      return;
    }
    const std::string etag = "\"" + std::to_string(std::hash<std::string>{}(page->second)) + "\"";
    res.set_header("ETag", etag);
    res.set_header("Last-Modified", "Tue, 10 Mar 2026 00:00:00 GMT");
    if (honour_ && r.get_header_value("If-None-Match") == etag) {
      res.status = 304;
      return;
    }
    res.set_content(page->second, "text/html; charset=utf-8");
  }

  void Count(const httplib::Response& res) {
    long long bytes = 17 + 2 + static_cast<long long>(res.body.size()); // status line, blank line
    for (const auto& [name, value] : res.headers)
      bytes += static_cast<long long>(name.size() + value.size() + 4);
    std::lock_guard lock(mutex_);
    tally_.bytes += bytes;
  }

  std::map<std::string, std::string> pages_;
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<long long> nowMs_{0};
  std::atomic<bool> honour_{true};
  std::mutex mutex_;
  Tally tally_;
  std::set<std::string> asked_;
};

void FillFolder(const std::string& dir, const DayServer& server) {
  store::CreateDeliveredDatabase(dir + store::kDatabaseFile);
  auto db = store::OpenNewsDatabase(dir).db;
  db->Execute("INSERT INTO clstab (cls) VALUES ('板块')");
  db->Execute("INSERT INTO keystrings (keyword, clsid, isvalid, source) VALUES ('降准', 1, 1, '全部')");
  for (int s = 0; s < kSites; ++s)
    db->Execute("INSERT INTO websource (webname, website, newstype, idepth) VALUES (?, ?, '新闻', 1)",
                "站" + std::to_string(s), server.Url("/site" + std::to_string(s) + "/index.htm"));
}

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// One crawler on its own folder, its passes run on the simulated clock.
class Crawler {
public:
  Crawler(DayServer& server, int gap, bool conditional)
      : server_(server), folder_([&server](const std::string& dir) { FillFolder(dir, server); }),
        db_(store::OpenNewsDatabase(folder_.dir).db) {
    settings::Settings s = bench::CrawlSettings();
    s.crawlgap = gap;
    settings_.Publish(s);
    options_.clock = [&server] { return server.Now(); };
    options_.conditional = conditional;
  }

  // One pass; returns its CPU time and the wait it asks for.
  std::chrono::milliseconds Pass(double& cpuMs) {
    collect::CollectorContext ctx{*db_, settings_, events_, {}, std::stop_token()};
    const double before = ThreadCpuMs();
    collect::RunWebPass(ctx, options_);
    cpuMs = ThreadCpuMs() - before;
    return ctx.nextDueIn;
  }

  // Passes until the day is over; the mean CPU time of passes that asked.
  void Day(SystemTime start) {
    const SystemTime end = start + kDay;
    while (server_.Now() < end) {
      double cpu = 0;
      const std::chrono::milliseconds wait = Pass(cpu);
      server_.Advance(wait > 0ms ? wait : 1ms);
    }
  }

private:
  DayServer& server_;
  bench::TempFolder folder_;
  std::unique_ptr<store::Database> db_;
  settings::SettingsStore settings_;
  collect::SilentEvents events_;
  collect::WebCrawlOptions options_;
};

SystemTime DayStart() {
  return text::FromLocalDateTime({2026, 3, 10, 0, 0, 0});
}

void BM_PoliteDay(benchmark::State& state) {
  DayServer server;
  for (auto _ : state) {
    // before: a sample of identical passes, scaled to the day.
    server.SetNow(DayStart());
    server.Take();
    Crawler plain(server, 0, false);
    for (int i = 0; i < kBeforeSample; ++i) {
      double cpu = 0;
      plain.Pass(cpu);
    }
    const auto sampleMs = std::chrono::duration_cast<std::chrono::milliseconds>(server.Now() - DayStart());
    const DayServer::Tally sample = server.Take();
    const double passesPerDay = static_cast<double>(std::chrono::milliseconds(kDay).count()) /
                                (static_cast<double>(sampleMs.count()) / kBeforeSample);
    const double requestsBefore = static_cast<double>(sample.requests) / kBeforeSample * passesPerDay;
    const double bytesBefore = static_cast<double>(sample.bytes) / kBeforeSample * passesPerDay;

    // The same full repeat pass without and with validators, interleaved.
    server.HonourValidators(false);
    Crawler keeping(server, 0, true);
    double first = 0;
    keeping.Pass(first); // stores the items, as plain's first pass did
    double cpuPlain = 0;
    double cpuValidators = 0;
    for (int i = 0; i < kBeforeSample; ++i) {
      double cpu = 0;
      plain.Pass(cpu);
      cpuPlain += cpu;
      keeping.Pass(cpu);
      cpuValidators += cpu;
    }
    server.HonourValidators(true);
    server.Take();

    server.SetNow(DayStart());
    Crawler gapOnly(server, kDefaultGap, false);
    gapOnly.Day(DayStart());
    const DayServer::Tally gapDay = server.Take();

    server.SetNow(DayStart());
    Crawler polite(server, kDefaultGap, true);
    double cpuDay = 0;
    double cpuUnchanged = 0;
    int passes = 0;
    const SystemTime end = DayStart() + kDay;
    while (server.Now() < end) {
      double cpu = 0;
      const std::chrono::milliseconds wait = polite.Pass(cpu);
      cpuDay += cpu;
      if (passes++ > 0) cpuUnchanged += cpu;
      server.Advance(wait > 0ms ? wait : 1ms);
    }
    const DayServer::Tally after = server.Take();

    state.counters["requests_before"] = requestsBefore;
    state.counters["bytes_before"] = bytesBefore;
    state.counters["requests_gap_only"] = static_cast<double>(gapDay.requests);
    state.counters["bytes_gap_only"] = static_cast<double>(gapDay.bytes);
    state.counters["requests_after"] = static_cast<double>(after.requests);
    state.counters["bytes_after"] = static_cast<double>(after.bytes);
    state.counters["bytes_ratio"] = bytesBefore / static_cast<double>(after.bytes);
    state.counters["requests_ratio"] = requestsBefore / static_cast<double>(after.requests);
    state.counters["repeats_conditional"] =
        after.repeats ? static_cast<double>(after.conditionalRepeats) / static_cast<double>(after.repeats)
                      : 1.0;
    state.counters["passes_after"] = passes;
    state.counters["cpu_ms_full_plain"] = cpuPlain / kBeforeSample;
    state.counters["cpu_ms_full_validators"] = cpuValidators / kBeforeSample;
    state.counters["cpu_ms_pass_304"] = passes > 1 ? cpuUnchanged / (passes - 1) : 0.0;
    state.counters["cpu_s_day_before"] = cpuPlain / kBeforeSample * passesPerDay / 1e3;
    state.counters["cpu_s_day_after"] = cpuDay / 1e3;
  }
}
BENCHMARK(BM_PoliteDay)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();

#pragma once
// What the page benchmarks share: a program folder with an upgraded delivered
// database filled once per size and kept for every family of the run, the
// settings the pages are built with, and a console report that ends with the
// 1,000,000 / 10,000 ratio of each measure.

#include "core/pages/page_display.h"
#include "core/pages/page_environment.h"
#include "core/settings/settings.h"
#include "core/store/database.h"
#include "core/store/delivered_database.h"
#include "core/store/text_index.h"
#include "core/store/upgrade.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace lanshan::bench {

inline constexpr int kCategories = 50;
inline constexpr int kKeywordsPerCategory = 10;
inline constexpr int kDays = 15;
// The two table sizes every measure is taken at.
inline constexpr std::int64_t kSmallRows = 10'000;
inline constexpr std::int64_t kLargeRows = 1'000'000;

class NullDisplay : public pages::PageDisplay {
public:
  int BrowserWidth() const override { return 1280; }
  void ShowPageFile(const std::string&) override {}
  void SaveSnapshot(const std::vector<std::string>&) override {}
};

struct PageFixture {
  std::filesystem::path dir;
  std::unique_ptr<store::Database> db;
};

// The settings every page is built with; a bench adds what its pages need.
inline settings::Settings BenchSettings() {
  settings::Settings s;
  s.clshomenum = 10;
  s.days = kDays;
  s.bprox = true; // no strip: the page does not depend on the second
  return s;
}

inline pages::PageEnvironment Environment(PageFixture& fixture, const settings::Settings& s,
                                          pages::ViewState& view, pages::PageDisplay& display) {
  return pages::PageEnvironment{
      *fixture.db, s, view, display, fixture.dir.string() + "/", std::chrono::system_clock::now(), {}};
}

// kCategories categories of kKeywordsPerCategory enabled keywords each, the
// keywords named by `keyword(category, index)`.
inline void FillCatalogue(store::Database& db, std::string (*keyword)(int category, int index)) {
  for (int c = 0; c < kCategories; ++c) {
    db.Execute("insert into clstab(cls, iord) values(?, ?)", "栏目" + std::to_string(c), c + 1);
    const std::int64_t clsid = db.LastInsertId();
    for (int k = 0; k < kKeywordsPerCategory; ++k)
      db.Execute("insert into keystrings(keyword, clsid, isvalid, source) values(?, ?, 1, '全部')",
                 keyword(c, k), clsid);
  }
}

// Indexes of the two item tables are dropped while the rows go in and made
// again afterwards, which is much faster than keeping them up to date.
inline std::vector<std::string> DropItemIndexes(store::Database& db) {
  std::vector<std::string> definitions;
  std::vector<std::string> names;
  auto query = db.Prepare("select name, sql from sqlite_master where type='index' and "
                          "tbl_name in ('newstab','blogstab') and sql is not null");
  while (query.Step()) {
    names.push_back(query.Text(0));
    definitions.push_back(query.Text(1));
  }
  for (const auto& name : names)
    db.ExecuteScript("drop index \"" + name + "\"");
  return definitions;
}

// Fixtures of one bench, made on the first use of a size: `fill` puts the
// rows in, inside one transaction; `filled` names them in the timing line.
class FixtureCache {
public:
  using Fill = void (*)(store::Database& db, std::int64_t rows);

  FixtureCache(std::string folderPrefix, Fill fill, std::string filled)
      : folderPrefix_(std::move(folderPrefix)), fill_(fill), filled_(std::move(filled)) {}

  PageFixture& For(std::int64_t rows) {
    auto& slot = fixtures_[rows];
    if (!slot) slot = Make(rows);
    return *slot;
  }

  // Leaves the databases for a closer look when LANSHAN_BENCH_KEEP is set.
  void RemoveFolders() const {
    if (std::getenv("LANSHAN_BENCH_KEEP")) return;
    for (const std::int64_t rows : {kSmallRows, kLargeRows})
      std::filesystem::remove_all(Folder(rows));
  }

private:
  std::filesystem::path Folder(std::int64_t rows) const {
    return std::filesystem::temp_directory_path() / (folderPrefix_ + std::to_string(rows));
  }

  std::unique_ptr<PageFixture> Make(std::int64_t rows) const {
    auto fixture = std::make_unique<PageFixture>();
    fixture->dir = Folder(rows);
    std::filesystem::remove_all(fixture->dir);
    std::filesystem::create_directories(fixture->dir / "image");
    const std::string path = (fixture->dir / "news.mdb").string();
    store::CreateDeliveredDatabase(path);
    fixture->db = std::make_unique<store::Database>(path);
    store::Database& db = *fixture->db;
    if (!store::UpgradeDatabase(db)) throw std::runtime_error("upgrade failed");

    const auto started = std::chrono::steady_clock::now();
    const std::vector<std::string> indexes = DropItemIndexes(db);
    {
      store::Transaction transaction(db);
      fill_(db, rows);
      transaction.Commit();
    }
    for (const auto& definition : indexes)
      db.ExecuteScript(definition);
    if (!store::UpgradeDatabase(db)) throw std::runtime_error("re-indexing failed");
    // A file in use has its rows in the text index: the background drain
    // takes new ones in within seconds.
    store::FlushTextIndexes(db);
    db.ExecuteScript("analyze");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::fprintf(stderr, "filled %lld %s in %.1f s\n", static_cast<long long>(rows), filled_.c_str(),
                 seconds);
    return fixture;
  }

  std::string folderPrefix_;
  Fill fill_;
  std::string filled_;
  std::map<std::int64_t, std::unique_ptr<PageFixture>> fixtures_;
};

// One measure to compare across the two sizes: the benchmark's name and, for
// a paged family, the page number ("" for none).
struct RatioMeasure {
  std::string name;
  std::string page;
};

// Prints the 1,000,000 / 10,000 ratio of each measure after the usual table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
  explicit RatioReporter(std::vector<RatioMeasure> measures) : measures_(std::move(measures)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && run.iterations > 0)
        times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const auto& [name, page] : measures_) {
      const std::string suffix = page.empty() ? "" : "/" + page;
      const auto small = times_.find(name + "/" + std::to_string(kSmallRows) + suffix);
      const auto large = times_.find(name + "/" + std::to_string(kLargeRows) + suffix);
      if (small == times_.end() || large == times_.end()) continue;
      std::printf("%s%s: %.2f ms at 10,000 rows, %.2f ms at 1,000,000 rows, ratio %.2f (goal <= 3)\n",
                  name.c_str(), page.empty() ? "" : (" page " + page).c_str(), small->second, large->second,
                  large->second / small->second);
    }
  }

private:
  std::vector<RatioMeasure> measures_;
  std::map<std::string, double> times_;
};

// The whole main of a page bench: run what the command line selects, report
// the ratios of `measures`, then remove the fixture folders.
inline int RunPageBenchmarks(int argc, char** argv, const FixtureCache& fixtures,
                             std::vector<RatioMeasure> measures) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter(std::move(measures));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  fixtures.RemoveFolders();
  return 0;
}

} // namespace lanshan::bench

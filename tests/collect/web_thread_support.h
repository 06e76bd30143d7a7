#pragma once
// What the website crawler suites share: a folder with keywords and
// websites, events that keep monitor lines and status texts, the pass run
// at a fixed time, and the stored rows read back.

#include "core/collect/web_thread.h"
#include "fixture_services.h"
#include "fixture_site.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace lanshan::collect::testing {

// Monitor lines of the info-source monitor (while `monitoring`) and status texts.
class WebEvents final : public CollectorEvents {
public:
  explicit WebEvents(bool monitoring = true) : monitoring_(monitoring) {}
  void MonitorLine(const std::string& line, const std::string& text) override {
    std::lock_guard lock(mutex_);
    lines_.push_back(line + "|" + text);
  }
  bool Monitoring(const std::string& line) const override { return monitoring_ && line == "webthread"; }
  void StatusText(const std::string& text) override {
    std::lock_guard lock(mutex_);
    status_.push_back(text);
  }
  std::vector<std::string> Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  std::vector<std::string> Status() const {
    std::lock_guard lock(mutex_);
    return status_;
  }
  bool HasLine(const std::string& text) const {
    for (const std::string& line : Lines())
      if (line == "webthread|" + text) return true;
    return false;
  }

private:
  bool monitoring_;
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
  std::vector<std::string> status_;
};

struct StoredRow {
  std::string keyword;
  std::string title;
  std::string url;
  std::string dtime;
  std::string source;
  std::string newstype;
  bool userdefine = false;
};

inline std::vector<StoredRow> StoredRows(store::Database& db) {
  std::vector<StoredRow> rows;
  auto query =
      db.Prepare("SELECT keyword, title, url, dtime, source, newstype, userdefine FROM newstab ORDER BY id");
  while (query.Step())
    rows.push_back({query.Text(0), query.Text(1), query.Text(2), query.Text(3), query.Text(4), query.Text(5),
                    query.Int(6) != 0});
  return rows;
}

// Title-only, loose matching, three days, each item once, no near test, no crawl gap.
inline settings::Settings WebSettings() {
  settings::Settings s;
  s.days = 3;
  s.simnum = 98;
  s.multiKey = kCollectOnce;
  s.wbuser = "模糊匹配";
  s.wbpwd = kTitleMatch;
  s.crawlgap = 0; // every pass crawls every website
  return s;
}

inline std::int64_t AddWebsite(store::Database& db, const std::string& name, const std::string& address,
                               int mode, const std::string& kind = "新闻", const std::string& stamp = "") {
  if (stamp.empty())
    db.Execute("INSERT INTO websource (webname, website, newstype, idepth) VALUES (?, ?, ?, ?)", name,
               address, kind, mode);
  else
    db.Execute("INSERT INTO websource (webname, website, newstype, idepth, cjdt) VALUES (?, ?, ?, ?, ?)",
               name, address, kind, mode, stamp);
  return db.LastInsertId();
}

// 2026-03-10 12:00:00, the suites' now.
inline WebCrawlOptions FixedTime() {
  WebCrawlOptions options;
  options.clock = [] { return At(12, 0, 0); };
  return options;
}

} // namespace lanshan::collect::testing

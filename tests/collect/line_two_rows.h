#pragma once
// What the line-two tests read back and the settings they run with.

#include "core/settings/settings.h"
#include "core/store/database.h"
#include "fixture_services.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lanshan::collect::testing {

// One newstab row, in the order stored.
struct Row {
  std::string keyword, title, bt, dtime, nrzy, url, source, newstype, cjdate;
  std::int64_t keyid = 0;
};

inline std::vector<Row> Rows(store::Database& db) {
  std::vector<Row> rows;
  auto q = db.Prepare("SELECT keyword, title, bt, dtime, coalesce(nrzy,''), url, source, newstype, "
                      "coalesce(cjdate,''), keyid FROM newstab ORDER BY id");
  while (q.Step())
    rows.push_back({q.Text(0), q.Text(1), q.Text(2), q.Text(3), q.Text(4), q.Text(5), q.Text(6), q.Text(7),
                    q.Text(8), q.Int(9)});
  return rows;
}

// Line two with only the forum and microblog services chosen here.
inline settings::Settings LineTwoSettings(bool tieba, bool weibo, int pageDepth = 3) {
  settings::Settings s = CollectSettings(false, false, pageDepth);
  s.tieba = tieba;
  s.weibo = weibo;
  s.bbs = false;
  s.news = false;
  s.multiKey = "";
  return s;
}

} // namespace lanshan::collect::testing

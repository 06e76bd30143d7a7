#pragma once
// A program folder in a temporary directory with an upgraded delivered
// database, and items added by keyword, kind and time.

#include "core/text/date_time.h"
#include "support/program_folder_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>

namespace lanshan::analysis::testing {

class AnalysisFixture : public ::lanshan::testing::ProgramFolderFixture {
protected:
  // A kind of nullopt stores NULL.
  std::int64_t Add(const std::string& keyword, const std::optional<std::string>& kind,
                   const std::string& dtime, const std::string& title = "标题") {
    if (kind)
      db_->Execute("insert into newstab(keyword, title, dtime, url, source, newstype, nrzy) "
                   "values(?, ?, ?, 'http://news.example.com/a', '来源', ?, '摘要')",
                   keyword, title, dtime, *kind);
    else
      db_->Execute("insert into newstab(keyword, title, dtime, url, source, newstype) "
                   "values(?, ?, ?, 'http://news.example.com/a', '来源', null)",
                   keyword, title, dtime);
    return db_->LastInsertId();
  }
  // `count` items of one keyword and kind at `dtime`.
  void AddMany(const std::string& keyword, const std::string& kind, const std::string& dtime, int count) {
    store::Transaction transaction(*db_);
    for (int i = 0; i < count; ++i)
      Add(keyword, kind, dtime);
    transaction.Commit();
  }

  // `days` after 2024-06-15 (negative: before), at the given time of day.
  static text::LocalDateTime Day(int days = 0) {
    return text::AddDays(text::LocalDateTime{2024, 6, 15}, days);
  }
  static std::string At(int days, const std::string& time = "12:00:00") {
    return text::FormatDate(Day(days)) + " " + time;
  }
};

} // namespace lanshan::analysis::testing

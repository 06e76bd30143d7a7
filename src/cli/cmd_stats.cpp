// The keyword statistics: one day's counts per keyword, or one keyword's
// chart points, tab-separated, with "↑" on an unusual day.
#include "cli/cli_install.h"
#include "cli/commands.h"
#include "cli/open_folder.h"

#include "core/analysis/keyword_counts.h"
#include "core/analysis/keyword_sort.h"
#include "core/analysis/keyword_trend.h"
#include "core/text/date_time.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>

namespace lanshan::cli {

namespace {

constexpr char kUsage[] =
    "usage: lanshan-cli stats DIR [--date yyyy-MM-dd] [--sort 总计数量|新闻数量|微博数量|其它数量]\n"
    "       lanshan-cli stats DIR --keyword K [--date yyyy-MM-dd]  (the chart's last day)\n";

int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

// The mark is empty on an ordinary day, leaving the last column blank.
const char* SurgeMark(bool surge) {
  return surge ? "↑" : "";
}

// day defaults to today; a keyword being present selects the chart instead of the day's counts.
struct StatsRequest {
  std::string dir;
  text::LocalDateTime day;
  analysis::KeywordSort sort = analysis::KeywordSort::Total;
  std::optional<std::string> keyword;
};

// Nothing when the arguments are not a valid request; the reason is printed.
std::optional<StatsRequest> ParseRequest(const std::vector<std::string>& args,
                                         const text::LocalDateTime& today) {
  // The first argument must be DIR, not an option.
  if (args.empty() || args[0].rfind("--", 0) == 0) return std::nullopt;
  StatsRequest request{args[0], today, analysis::KeywordSort::Total, std::nullopt};
  bool sorted = false;
  // Options come as option/value pairs, so the index steps by two; a lone trailing option such as
  // DIR --date is rejected.
  for (std::size_t i = 1; i < args.size(); i += 2) {
    if (i + 1 >= args.size()) return std::nullopt;
    const std::string& option = args[i];
    const std::string& value = args[i + 1];
    if (option == "--date") {
      // The value must be exactly ten characters before ParseDateTime is tried.
      const auto day = value.size() == 10 ? text::ParseDateTime(value) : std::nullopt;
      if (!day) {
        std::fprintf(stderr, "查看日期必须是 yyyy-MM-dd 格式的日期：%s\n", value.c_str());
        return std::nullopt;
      }
      request.day = *day;
    } else if (option == "--sort") {
      // Only the captions SortFromCaption knows are accepted.
      const auto sort = analysis::SortFromCaption(value);
      if (!sort) return std::nullopt;
      request.sort = *sort;
      sorted = true;
    } else if (option == "--keyword" && !value.empty()) {
      request.keyword = value;
    } else {
      return std::nullopt;
    }
  }
  // A sort belongs to the counts; the chart has none.
  if (sorted && request.keyword) return std::nullopt;
  return request;
}

// One line per keyword: keyword, news, microblog, other, total and the surge mark; days is the
// folder's retention setting.
void PrintCounts(store::Database& db, const StatsRequest& request, int days) {
  for (const analysis::KeywordCount& count : analysis::CountKeywords(db, request.day, request.sort, days))
    std::printf("%s\t%d\t%d\t%d\t%d\t%s\n", count.keyword.c_str(), count.news, count.microblog, count.other,
                count.total, SurgeMark(count.surge));
}

// The chart ends on the picked day (the window's ends today).
void PrintTrend(store::Database& db, const std::string& keyword, const text::LocalDateTime& last, int days) {
  // One line per day up to last, in the same column order as the counts with the date first.
  for (const analysis::DayPoint& point : analysis::KeywordTrend(db, keyword, last, days))
    std::printf("%s\t%d\t%d\t%d\t%d\t%s\n", text::FormatDate(point.day).c_str(), point.news, point.microblog,
                point.other, point.total, SurgeMark(point.surge));
}

} // namespace

int RunStats(const std::vector<std::string>& args) {
  // Read once, so the default day and the request agree.
  const text::LocalDateTime today = text::ToLocalDateTime(std::chrono::system_clock::now());
  const std::optional<StatsRequest> request = ParseRequest(args, today);
  if (!request) return Usage();

  const std::string appDir = AppDirOf(std::filesystem::path(request->dir));
  std::optional<OpenedFolder> folder = OpenFolderOrReport(appDir, DamageCheck::Skip);
  if (!folder) return 1;
  try {
    // A keyword asks for the chart ending on the chosen day; otherwise the counts for that day are
    // printed in the chosen sort.
    if (request->keyword)
      PrintTrend(*folder->db, *request->keyword, request->day, folder->settings.days);
    else
      PrintCounts(*folder->db, *request, folder->settings.days);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "读取关键词统计出错:%s\n", e.what());
    return 1;
  }
}

} // namespace lanshan::cli

// lanshan-cli purge DIR: the clean-up every start runs, with what each step removed.
// lanshan-cli compact DIR [--force]: the start-up compaction when it is due
// (or at once with --force), with what it did.
#include "cli/cli_install.h"
#include "cli/commands.h"
#include "cli/open_folder.h"
#include "core/maintenance/compact_if_due.h"
#include "core/maintenance/compaction_schedule.h"
#include "core/maintenance/startup_purge.h"
#include "core/store/startup_database.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

namespace lanshan::cli {

namespace {

// Pairs lines[i] with the i-th purge step, printing only the first statementsDone of them, so an
// interrupted purge lists just the steps that ran; statementsDone is expected to lie between 0 and
// 6.
void PrintPurgeCounts(const maintenance::PurgeOutcome& outcome, int days) {
  const maintenance::PurgeCounts& c = outcome.counts;
  const struct {
    std::string label;
    long long count;
  } lines[] = {
      {"删除 " + std::to_string(days) + " 天前的新闻", c.oldItems},
      {"删除 " + std::to_string(days) + " 天前的订阅新闻", c.oldSubscriptionItems},
      {"删除分类已不存在的关键词", c.orphanKeywords},
      {"删除已停用关键词的新闻", c.disabledKeywordItems},
      {"补齐分类排序号", c.repairedOrders},
      {"删除久未使用的网页验证信息", c.staleValidators},
  };
  for (int i = 0; i < outcome.statementsDone; ++i)
    std::printf("%s: %lld\n", lines[i].label.c_str(), lines[i].count);
}

std::string Bytes(std::uintmax_t bytes) {
  return std::to_string(bytes) + " 字节";
}

} // namespace

int RunPurge(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fputs("usage: lanshan-cli purge DIR\n", stderr);
    return 2;
  }
  // AppDirOf is given the raw argument string here, where the other commands pass a path.
  const std::string appDir = AppDirOf(args[0]);
  int days = 0;
  {
    // Opening brings the file up to date and reads the retention setting.
    std::optional<OpenedFolder> folder = OpenFolderOrReport(appDir, DamageCheck::Skip);
    if (!folder) return 1;
    // days is kept both for the purge and for the labels, e.g. 30 gives "删除 30 天前的新闻".
    days = folder->settings.days;
  }
  const maintenance::PurgeOutcome outcome =
      maintenance::StartupPurge(appDir + store::kDatabaseFile, days, std::chrono::system_clock::now());
  PrintPurgeCounts(outcome, days);
  // A retention of zero or less still runs the other steps; only the time-based deletions are
  // reported as skipped.
  if (days < 1) std::printf("保留天数 %d 无效: 没有按时间删除\n", days);
  // The counts are printed first, so a failure still shows what was removed before it.
  if (!outcome.error.empty()) {
    std::fprintf(stderr, "清理中断: %s\n", outcome.error.c_str());
    return 1;
  }
  return 0;
}

// Takes DIR and an optional --force as the second argument; any other second word, or more words,
// prints the usage.
int RunCompact(const std::vector<std::string>& args) {
  const bool force = args.size() == 2 && args[1] == "--force";
  if (args.empty() || args.size() > 2 || (args.size() == 2 && !force)) {
    std::fputs("usage: lanshan-cli compact DIR [--force]\n", stderr);
    return 2;
  }
  const std::string appDir = AppDirOf(args[0]);
  // A default view is passed; everything shown comes from the outcome printed below.
  maintenance::CompactionView quiet;
  const auto now = text::ToLocalDateTime(std::chrono::system_clock::now());
  const maintenance::CompactionOutcome outcome = maintenance::CompactIfDue(appDir, now, quiet, force);
  using Kind = maintenance::CompactionOutcome::Kind;
  // No size before compaction is reported as the database file being missing.
  if (!outcome.bytesBefore) {
    std::fprintf(stderr, "丢失文件:%s%s\n", appDir.c_str(), store::kDatabaseFile);
    return 1;
  }
  switch (outcome.kind) {
  case Kind::NotDue:
    // Shows the current size and days since the last compaction next to both thresholds, which
    // must be met before compaction runs.
    std::printf("不需压缩: %s, 距上次压缩 %d 天 (至少 %ju 字节且 %d 天才压缩)\n",
                Bytes(*outcome.bytesBefore).c_str(), outcome.age,
                static_cast<std::uintmax_t>(maintenance::kCompactionMinBytes),
                maintenance::kCompactionMinDays);
    return 0;
  case Kind::Compacted:
    std::printf("已压缩 %s%s: %s -> %s\n", appDir.c_str(), store::kDatabaseFile,
                Bytes(*outcome.bytesBefore).c_str(), Bytes(outcome.bytesAfter).c_str());
    // The backup line is printed whether or not the backup succeeded, with wording to match.
    std::printf(outcome.backedUp ? "已备份到 %s\n" : "未能更新备份 %s\n", store::kBackupFile);
    // Prints the compaction date key paired with today's date.
    std::printf("%s=%s\n", maintenance::kCompactionDateKey, text::FormatDate(now).c_str());
    return 0;
  // Breaks out to the shared failure report after the switch.
  case Kind::Failed:
    break;
  }
  std::fprintf(stderr, "压缩失败, %s 未改动: %s\n", store::kDatabaseFile, outcome.error.c_str());
  if (outcome.backedUp) std::fprintf(stderr, "已备份到 %s\n", store::kBackupFile);
  return 1;
}

} // namespace lanshan::cli

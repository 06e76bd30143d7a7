/*
 * Decides at start-up whether news.mdb is compacted. It reads the last compaction day from the ini
 * file and the file's size, and returns NotDue unless forced or CompactionDue agrees. Otherwise it
 * backs up, compacts behind the view, and records today's date only when the compaction took
 * effect.
 */
#include "core/maintenance/compact_if_due.h"

#include "core/maintenance/compaction_schedule.h"
#include "core/settings/ini_file.h"
#include "core/store/startup_database.h"

#include <filesystem>
#include <system_error>

namespace lanshan::maintenance {

namespace {

std::optional<std::uintmax_t> DatabaseBytes(const std::string& path) {
  std::error_code ec;
  // The error-code form turns a missing or unreadable file into no value instead of an exception.
  const auto bytes = std::filesystem::file_size(path, ec);
  if (ec) return std::nullopt;
  return bytes;
}

} // namespace

CompactionOutcome CompactIfDue(const std::string& appDir, const text::LocalDateTime& now,
                               CompactionView& view, bool force) {
  CompactionOutcome outcome;
  const std::string ini = appDir + settings::kIniFile;
  outcome.age = DaysSinceCompaction(settings::ReadIniValue(ini, "sys", kCompactionDateKey), now);
  outcome.bytesBefore = DatabaseBytes(appDir + store::kDatabaseFile);
  // A missing file returns NotDue even when forced.
  if (!outcome.bytesBefore || !(force || CompactionDue(outcome.age, outcome.bytesBefore))) return outcome;

  view.Show();
  view.Position(10);
  const store::BackupOutcome backup = store::StartupBackup(appDir);
  outcome.backedUp = backup.kind == store::BackupOutcome::Kind::Copied;
  CompactionResult result;
  if (backup.kind == store::BackupOutcome::Kind::SourceDamaged) {
    // Packing a damaged file could drop what is still readable in it; the
    // start-up check reports it and offers news.bak instead.
    result.error = backup.report;
  } else {
    result = CompactDatabaseFile(appDir, view);
  }
  view.Close();
  // No date is written on failure.
  if (!result.compacted) {
    outcome.kind = CompactionOutcome::Kind::Failed;
    outcome.error = result.error;
    return outcome;
  }
  outcome.kind = CompactionOutcome::Kind::Compacted;
  // The sizes measured by the compaction replace the pre-check size. The error is kept even on
  // success, where it carries a failure that came after the rename had already taken effect.
  outcome.bytesBefore = result.bytesBefore;
  outcome.bytesAfter = result.bytesAfter;
  outcome.error = result.error;
  settings::WriteIniValue(ini, "sys", kCompactionDateKey, text::FormatDate(now));
  return outcome;
}

} // namespace lanshan::maintenance

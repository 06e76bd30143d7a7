#include "core/store/database_check.h"

#include <sqlite3.h>

namespace lanshan::store {

namespace {

// Enough to tell the user what is wrong without listing every damaged page.
constexpr int kReportedFaults = 10;

CheckOutcome FromError(sqlite3* db, int rc) {
  CheckOutcome outcome;
  // Masking drops the extended code, so SQLITE_BUSY_SNAPSHOT counts as SQLITE_BUSY and gives
  // Unchecked.
  switch (rc & 0xff) {
  case SQLITE_BUSY:
  case SQLITE_LOCKED:
  case SQLITE_NOMEM:
  case SQLITE_INTERRUPT:
    outcome.kind = CheckOutcome::Kind::Unchecked;
    break;
  default:
    outcome.kind = CheckOutcome::Kind::Damaged;
    break;
  }
  // With a null connection, the code's generic text is the only message available.
  outcome.report = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return outcome;
}

} // namespace

CheckOutcome QuickCheck(sqlite3* db) {
  if (!db) return FromError(nullptr, SQLITE_MISUSE);
  sqlite3_stmt* statement = nullptr;
  const std::string sql = "PRAGMA quick_check(" + std::to_string(kReportedFaults) + ")";
  int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(statement);
    return FromError(db, rc);
  }
  std::string report;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    const auto* line = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    if (!report.empty()) report += '\n';
    report += line ? line : "";
  }
  if (rc != SQLITE_DONE) {
    CheckOutcome outcome = FromError(db, rc);
    sqlite3_finalize(statement);
    return outcome;
  }
  sqlite3_finalize(statement);
  CheckOutcome outcome;
  // A sound file yields the single row "ok"; anything else, including no rows at all, counts as
  // Damaged.
  if (report == "ok") {
    outcome.kind = CheckOutcome::Kind::Sound;
  } else {
    outcome.kind = CheckOutcome::Kind::Damaged;
    outcome.report = report;
  }
  return outcome;
}

} // namespace lanshan::store

/*
 * Opens a connection of its own, signals that it exists, then runs six clean-up steps in a fixed
 * order and stores each step's row count in the outcome. The two age deletions go through the
 * batched deleter with a cutoff text built from `now` minus `days`. The catalogue steps run as
 * single statements and read the connection's change count. A stop request ends the run with
 * `stopped`, whether it is seen before a step or reported by the batcher after one; the first
 * exception ends it with its text in `error`.
 */
#include "core/maintenance/startup_purge.h"

#include "core/store/batched_delete.h"
#include "core/store/database.h"
#include "core/text/date_time.h"

#include <functional>
#include <memory>
#include <optional>

namespace lanshan::maintenance {

PurgeOutcome StartupPurge(const std::string& databasePath, int days,
                          std::chrono::system_clock::time_point now,
                          const std::function<void()>& connectionReady, std::stop_token stop,
                          const PurgeBatching& batching) {
  PurgeOutcome outcome;
  std::unique_ptr<store::Database> db;
  try {
    db = std::make_unique<store::Database>(databasePath);
  } catch (const std::exception& e) {
    outcome.error = e.what();
  }
  // The callback fires even when opening threw, so a waiter is released either way; only after
  // that does a missing connection end the call, carrying the open error.
  if (connectionReady) connectionReady();
  if (!db) return outcome;

  store::BatchedDelete batches(*db, batching, stop);
  PurgeCounts& counts = outcome.counts;
  // Example: `now` on the 20th with `days` 7 gives the 13th at the same time of day, formatted,
  // and rows whose dtime sorts before that text go; with `days` 0 there is no cutoff and both age
  // steps report 0.
  const std::optional<std::string> before =
      days >= 1 ? std::optional(text::FormatDateTime(text::AddDays(text::ToLocalDateTime(now), -days)))
                : std::nullopt;
  struct Step {
    std::int64_t* count;
    std::function<std::int64_t()> run;
  };
  const Step steps[] = {
      {&counts.oldItems,
       [&] {
         return before ? batches.Run("delete from newstab where id in "
                                     "(select id from newstab where dtime<? limit ?)",
                                     *before)
                       : 0;
       }},
      {&counts.oldSubscriptionItems,
       [&] {
         return before ? batches.Run("delete from blogstab where id in "
                                     "(select id from blogstab where dtime<? limit ?)",
                                     *before)
                       : 0;
       }},
      // The catalogue tables are small: one statement each.
      {&counts.orphanKeywords,
       [&]() -> std::int64_t {
         db->Execute("delete from keystrings where clsid not in (select clsid from clstab)");
         return db->Changes();
       }},
      {&counts.disabledKeywordItems,
       [&] {
         return batches.Run("delete from newstab where id in (select id from newstab where keyword in "
                            "(select keyword from keystrings where isvalid=0) limit ?)");
       }},
      {&counts.repairedOrders,
       [&]() -> std::int64_t {
         db->Execute("update clstab set iord=clsid where iord is null or iord=0 or iord=''");
         return db->Changes();
       }},
      {&counts.staleValidators,
       [&]() -> std::int64_t {
         // A file not upgraded yet keeps no validators.
         if (db->QueryInt("select count(*) from sqlite_master where name='pagevalidators'") == 0) return 0;
         const std::string unusedSince =
             text::FormatDateTime(text::AddDays(text::ToLocalDateTime(now), -kStaleValidatorDays));
         db->Execute("delete from pagevalidators where seen<?", unusedSince);
         return db->Changes();
       }},
  };
  try {
    for (const Step& step : steps) {
      if (stop.stop_requested()) {
        outcome.stopped = true;
        break;
      }
      *step.count = step.run();
      // A step that the batcher cut short still stores its partial count, but it is not counted in
      // statementsDone.
      if (batches.stopped()) {
        outcome.stopped = true;
        break;
      }
      ++outcome.statementsDone;
    }
  } catch (const std::exception& e) {
    outcome.error = e.what();
  }
  return outcome;
}

} // namespace lanshan::maintenance

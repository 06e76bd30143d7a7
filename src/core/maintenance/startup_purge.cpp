#include "core/maintenance/startup_purge.h"

#include "core/store/database.h"
#include "core/text/date_time.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace lanshan::maintenance {

namespace {

using Clock = std::chrono::steady_clock;

// Deletes the rows a statement selects by rowid, one short transaction per
// batch; `batchSql` ends with "LIMIT ?" and takes `values` before the limit.
class BatchedDelete {
public:
  BatchedDelete(store::Database& db, const PurgeBatching& batching, std::stop_token stop)
      : db_(db), batching_(batching), stop_(std::move(stop)), rows_(batching.firstBatchRows) {}

  bool stopped() const { return stopped_; }

  template <class... Values> std::int64_t Run(const char* batchSql, const Values&... values) {
    std::int64_t removed = 0;
    auto statement = db_.Prepare(batchSql);
    for (bool first = true;; first = false) {
      if (stop_.stop_requested()) {
        stopped_ = true;
        return removed;
      }
      if (!first) std::this_thread::sleep_for(batching_.pause);
      const auto started = Clock::now();
      statement.BindAll(values..., rows_);
      statement.Run();
      const int changed = db_.Changes();
      removed += changed;
      if (changed < rows_) return removed;
      Adjust(Clock::now() - started);
    }
  }

private:
  void Adjust(Clock::duration took) {
    if (took < batching_.batchTarget / 2)
      rows_ = std::min(rows_ * 2, batching_.maxBatchRows);
    else if (took > batching_.batchTarget * 2)
      rows_ = std::max(rows_ / 2, batching_.minBatchRows);
  }

  store::Database& db_;
  const PurgeBatching& batching_;
  std::stop_token stop_;
  int rows_;
  bool stopped_ = false;
};

} // namespace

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
  if (connectionReady) connectionReady();
  if (!db) return outcome;

  BatchedDelete batches(*db, batching, stop);
  PurgeCounts& counts = outcome.counts;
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
  };
  try {
    for (const Step& step : steps) {
      if (stop.stop_requested()) {
        outcome.stopped = true;
        break;
      }
      *step.count = step.run();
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

/*
 * Runs one delete repeatedly, each time with a LIMIT, until a batch removes fewer rows than it
 * asked for. It pauses between batches and sizes each next batch by how long the last one took.
 * The batch size carries over between Run calls on the same object.
 */
#include "core/store/batched_delete.h"

#include <algorithm>
#include <thread>
#include <utility>

namespace lanshan::store {

BatchedDelete::BatchedDelete(Database& db, const DeleteBatching& batching, std::stop_token stop,
                             Progress progress)
    : db_(db), batching_(batching), stop_(std::move(stop)), progress_(std::move(progress)),
      rows_(batching.firstBatchRows) {}

std::int64_t BatchedDelete::Run(const SqlText& batch) {
  std::int64_t removed = 0;
  for (bool first = true;; first = false) {
    if (stop_.stop_requested()) {
      stopped_ = true;
      return removed;
    }
    if (!first) std::this_thread::sleep_for(batching_.pause);
    const auto started = std::chrono::steady_clock::now();
    SqlText withLimit = batch;
    // Supplies the current batch size as the value of the statement's final "limit ?".
    withLimit.Add("", rows_);
    withLimit.Prepare(db_).Run();
    const int changed = db_.Changes();
    removed += changed;
    if (progress_) progress_(removed);
    // A short batch means no rows are left, so no pause or resize follows.
    if (changed < rows_) return removed;
    Adjust(std::chrono::steady_clock::now() - started);
  }
}

void BatchedDelete::Adjust(std::chrono::steady_clock::duration took) {
  // Example with the defaults: a 1000-row batch that takes 30 ms (under 50) doubles to 2000; one
  // that takes 250 ms (over 200) halves to 500.
  if (took < batching_.batchTarget / 2)
    rows_ = std::min(rows_ * 2, batching_.maxBatchRows);
  else if (took > batching_.batchTarget * 2)
    rows_ = std::max(rows_ / 2, batching_.minBatchRows);
}

} // namespace lanshan::store

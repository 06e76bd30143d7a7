#pragma once
// Deleting many rows in short transactions, with pauses between them, so
// collectors writing beside it wait well under a second for the write lock
// even when a large part of a big table goes.

#include "core/store/database.h"
#include "core/store/sql_text.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <stop_token>

namespace lanshan::store {

struct DeleteBatching {
  int firstBatchRows = 1000;
  int minBatchRows = 50;
  int maxBatchRows = 20000;
  // Batches grow or shrink towards this much work each.
  std::chrono::milliseconds batchTarget{100};
  // Longer than the engine's longest busy poll (100 ms), so a waiting writer
  // always finds the lock free in a pause.
  std::chrono::milliseconds pause{120};
};

class BatchedDelete {
public:
  // Told the rows removed so far after each batch, outside any transaction.
  using Progress = std::function<void(std::int64_t removed)>;

  BatchedDelete(Database& db, const DeleteBatching& batching, std::stop_token stop = {},
                Progress progress = {});

  // Deletes the rows `batch` selects until none are left; its text ends with
  // "limit ?" (or "limit ?)") and it holds the values of every placeholder
  // but the limit. Returns the rows removed.
  std::int64_t Run(const SqlText& batch);

  template <class... Values> std::int64_t Run(const char* batchSql, const Values&... values) {
    return Run(SqlText(batchSql, values...));
  }

  // Whether a Run ended early because the stop token asked it to.
  bool stopped() const { return stopped_; }

private:
  void Adjust(std::chrono::steady_clock::duration took);

  Database& db_;
  DeleteBatching batching_;
  std::stop_token stop_;
  Progress progress_;
  int rows_;
  bool stopped_ = false;
};

} // namespace lanshan::store

#pragma once
// The clean-up at every start, on its own thread and connection: items older
// than the retention window, keywords of deleted categories, items of disabled
// keywords, and missing category orders. Deletions go in short transactions
// with pauses between them, so collectors writing beside it wait well under a
// second for the write lock even when a large part of a big table goes.

#include "core/store/batched_delete.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>

namespace lanshan::maintenance {

// What each statement did, in the order they run.
struct PurgeCounts {
  std::int64_t oldItems = 0;             // newstab rows older than `days`
  std::int64_t oldSubscriptionItems = 0; // blogstab rows older than `days`
  std::int64_t orphanKeywords = 0;       // keystrings rows whose category is gone
  std::int64_t disabledKeywordItems = 0; // newstab rows of disabled keywords
  std::int64_t repairedOrders = 0;       // clstab rows given iord = clsid
  std::int64_t staleValidators = 0;      // pagevalidators rows unused for kStaleValidatorDays
};

// Page validators not used for this many days are of pages no longer crawled.
inline constexpr int kStaleValidatorDays = 30;

struct PurgeOutcome {
  PurgeCounts counts;
  int statementsDone = 0; // 0 to 6; the first failure ends the clean-up
  bool stopped = false;   // asked to stop in between
  std::string error;
};

using PurgeBatching = store::DeleteBatching;

// Runs on the caller's thread with a connection of its own to `databasePath`.
// `connectionReady` is called once, as soon as that connection is open or has
// failed to open (the unread counter waits for it). `days` below 1 is not a
// retention window (no row of settings gives one): nothing is removed by age.
PurgeOutcome StartupPurge(const std::string& databasePath, int days,
                          std::chrono::system_clock::time_point now,
                          const std::function<void()>& connectionReady = {}, std::stop_token stop = {},
                          const PurgeBatching& batching = {});

} // namespace lanshan::maintenance

/*
 * Takes in the rows waiting for the text indexes on the object's own thread. Each pass opens the
 * database if needed and takes in one batch. It sizes the next batch by how long this one took,
 * then sleeps until the next pass or a stop request.
 */
#include "core/store/text_index_drain.h"

#include "core/store/database.h"
#include "core/store/text_index.h"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace lanshan::store {

namespace {

constexpr int kFirstBatch = 256;
constexpr int kSmallestBatch = 16;
constexpr int kLargestBatch = 16384;

} // namespace

TextIndexDrain::TextIndexDrain(std::string databasePath, TextIndexDrainTimes times)
    : path_(std::move(databasePath)), times_(times),
      thread_([this](const std::stop_token& stop) { Run(stop); }) {}

void TextIndexDrain::Run(const std::stop_token& stop) {
  std::unique_ptr<Database> db;
  int batch = kFirstBatch;
  std::mutex mutex;
  std::condition_variable_any wake;
  while (!stop.stop_requested()) {
    auto wait = times_.idle;
    try {
      if (!db) db = std::make_unique<Database>(path_);
      const auto started = std::chrono::steady_clock::now();
      const int taken = TakeInPendingRows(*db, batch);
      const auto took = std::chrono::steady_clock::now() - started;
      // A full batch means more rows may wait, so the next pass comes after pause. With a 50 ms
      // target, 256 rows in 20 ms make the next batch 512.
      if (taken == batch) {
        wait = times_.pause;
        if (took < times_.batchTarget / 2) batch = std::min(batch * 2, kLargestBatch);
      }
      // Any slow batch halves, full or not: 256 rows taking 60 ms become 128, never fewer than 16.
      if (took > times_.batchTarget) batch = std::max(batch / 2, kSmallestBatch);
    } catch (const std::exception&) {
      // A busy or missing file, a damaged index: tried again later, anew.
      db.reset();
    }
    std::unique_lock lock(mutex);
    // The predicate never holds, so only the timeout or the stop token ends the wait.
    wake.wait_for(lock, stop, wait, [] { return false; });
  }
}

} // namespace lanshan::store

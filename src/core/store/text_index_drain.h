#pragma once
// Takes the rows waiting for the text indexes in, batch by batch, on a
// thread and connection of its own, for as long as the object lives. Each
// batch is one short write transaction, so collectors beside it wait little.

#include <chrono>
#include <string>
#include <thread>

namespace lanshan::store {

struct TextIndexDrainTimes {
  // A batch grows while it takes less than half of this and shrinks above
  // it: far below the collectors' patience with the write lock.
  std::chrono::milliseconds batchTarget{50};
  // Between batches while rows wait, and between looks when none do.
  std::chrono::milliseconds pause{150};
  std::chrono::milliseconds idle{10000};
};

class TextIndexDrain {
public:
  explicit TextIndexDrain(std::string databasePath, TextIndexDrainTimes times = {});
  // Stops after the batch under way.
  ~TextIndexDrain() = default;

private:
  void Run(const std::stop_token& stop);

  std::string path_;
  TextIndexDrainTimes times_;
  std::jthread thread_;
};

} // namespace lanshan::store

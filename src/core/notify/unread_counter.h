#pragma once
// The background unread count: one thread with its own connection, one count
// at a time. A count asked for before the counter may count, or while a count
// runs, waits and runs as soon as it can; asks meanwhile join it. So every ask
// is answered by a count that starts after it, however the thread is held up.

#include "core/settings/settings.h"
#include "core/store/database.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace lanshan::notify {

class UnreadCounter {
public:
  // Opens the counter's own connection, on the counter's thread; may throw.
  using OpenConnection = std::function<std::unique_ptr<store::Database>()>;
  using SettingsSource = std::function<settings::SettingsSnapshot()>;
  using Clock = std::function<std::chrono::system_clock::time_point()>;
  // Runs on the counter's thread; `generation` is the one the count was asked under.
  using Delivery = std::function<void(std::int64_t count, std::uint64_t generation)>;

  UnreadCounter(OpenConnection open, SettingsSource settings, Delivery deliver, Clock clock = {});
  // Lets a running count finish, then ends the thread.
  ~UnreadCounter();
  UnreadCounter(const UnreadCounter&) = delete;
  UnreadCounter& operator=(const UnreadCounter&) = delete;

  // Counts wait until this is called (the start-up clean-up has its
  // connection by then); one asked before runs at once.
  void Start();
  bool Started() const { return started_.load(); }
  // Holds counts again, drops one waiting, waits for a count in flight and
  // closes the connection, so the database file can be replaced; Start()
  // resumes and the next count opens a new connection.
  void Pause();

  void RequestCount();
  // A count is waiting or running.
  bool Busy() const;

  // A result of a count that started before the last Invalidate is out of
  // date (everything was marked read meanwhile).
  void Invalidate() { ++generation_; }
  bool IsCurrent(std::uint64_t generation) const { return generation == generation_.load(); }

  // Counts that ran to a result, and counts that failed (left unreported).
  std::uint64_t Finished() const { return finished_.load(); }
  std::uint64_t Failed() const { return failed_.load(); }

private:
  void Run(std::stop_token stop);
  void CountOnce(std::uint64_t generation);

  OpenConnection open_;
  SettingsSource settings_;
  Delivery deliver_;
  Clock clock_;
  std::unique_ptr<store::Database> db_; // the counter thread's only

  std::atomic<bool> started_{false};
  std::atomic<std::uint64_t> generation_{0};
  std::atomic<std::uint64_t> finished_{0};
  std::atomic<std::uint64_t> failed_{0};
  mutable std::mutex mutex_;
  std::condition_variable_any wake_;
  std::condition_variable idle_;
  bool asked_ = false;
  bool running_ = false;
  std::jthread thread_; // last: it stops before the members it uses go
};

} // namespace lanshan::notify

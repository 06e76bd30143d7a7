#include "core/notify/unread_counter.h"

#include "core/notify/unread_count.h"

#include <exception>
#include <utility>

namespace lanshan::notify {

UnreadCounter::UnreadCounter(OpenConnection open, SettingsSource settings, Delivery deliver, Clock clock)
    : open_(std::move(open)), settings_(std::move(settings)), deliver_(std::move(deliver)),
      clock_(clock ? std::move(clock) : Clock([] { return std::chrono::system_clock::now(); })),
      thread_([this](std::stop_token stop) { Run(stop); }) {}

UnreadCounter::~UnreadCounter() {
  thread_.request_stop();
  wake_.notify_all();
}

void UnreadCounter::Start() {
  {
    std::lock_guard lock(mutex_);
    started_ = true;
  }
  wake_.notify_all();
}

void UnreadCounter::Pause() {
  std::unique_lock lock(mutex_);
  started_ = false;
  // A count asked before is of the old file; one asked while paused runs on resuming.
  asked_ = false;
  idle_.wait(lock, [this] { return !running_; });
  // The thread touches db_ only while running_, which cannot come back while counts are held.
  db_.reset();
}

void UnreadCounter::RequestCount() {
  {
    std::lock_guard lock(mutex_);
    asked_ = true;
  }
  wake_.notify_all();
}

bool UnreadCounter::Busy() const {
  std::lock_guard lock(mutex_);
  return asked_ || running_;
}

void UnreadCounter::Run(std::stop_token stop) {
  for (;;) {
    std::uint64_t generation = 0;
    {
      std::unique_lock lock(mutex_);
      if (!wake_.wait(lock, stop, [this] { return asked_ && started_; })) return;
      asked_ = false;
      running_ = true;
      // Taken before the count reads anything: a clearing after it makes the result stale.
      generation = generation_.load();
    }
    CountOnce(generation);
    {
      std::lock_guard lock(mutex_);
      running_ = false;
    }
    idle_.notify_all();
  }
}

void UnreadCounter::CountOnce(std::uint64_t generation) {
  // A failed count leaves the last one shown; a connection that could not be
  // opened is tried again at the next count.
  try {
    if (!db_) db_ = open_();
    if (!db_) throw store::DatabaseError("no connection for the unread count");
    const settings::SettingsSnapshot settings = settings_();
    const std::int64_t count = CountUnread(*db_, *settings, clock_());
    ++finished_;
    deliver_(count, generation);
  } catch (const std::exception&) {
    ++failed_;
  }
}

} // namespace lanshan::notify

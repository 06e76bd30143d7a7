#include "core/notify/unread_counter.h"

#include "notify_fixture.h"

#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace lanshan::notify {
namespace {

using namespace std::chrono_literals;

// What the counter delivered, waited for without measuring anything.
class Deliveries {
public:
  void Add(std::int64_t count, std::uint64_t generation) {
    std::lock_guard lock(mutex_);
    got_.push_back({count, generation});
    changed_.notify_all();
  }
  std::vector<std::pair<std::int64_t, std::uint64_t>> WaitFor(std::size_t n) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, 30s, [&] { return got_.size() >= n; });
    return got_;
  }

private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::pair<std::int64_t, std::uint64_t>> got_;
};

void WaitUntilIdle(const UnreadCounter& counter) {
  for (int i = 0; i < 30000 && counter.Busy(); ++i)
    std::this_thread::sleep_for(1ms);
}

class UnreadCounterTest : public testing::NotifyFixture {
protected:
  void SetUp() override {
    NotifyFixture::SetUp();
    AddKeyword("茅台", AddCategory("宏观", 1));
    AddNews("茅台", "新闻", Ago(1), 0);
    AddNews("茅台", "新闻", Ago(1), 0);
    AddSubscribed(AddPage("博客页", AddTop("财经")), Ago(1), 0);
  }

  UnreadCounter::OpenConnection Opener() {
    return [this] {
      ++opened_;
      openedOn_ = std::this_thread::get_id();
      if (failOpen_) throw store::DatabaseError("unable to open database file");
      return std::make_unique<store::Database>(AppDir() + "news.mdb");
    };
  }
  UnreadCounter::SettingsSource Settings() {
    return [this] { return std::make_shared<const settings::Settings>(settings_); };
  }
  UnreadCounter::Clock Clock() {
    return [] { return At(1); };
  }
  UnreadCounter::Delivery Deliver() {
    return [this](std::int64_t count, std::uint64_t generation) { deliveries_.Add(count, generation); };
  }

  std::atomic<int> opened_{0};
  std::thread::id openedOn_;
  std::atomic<bool> failOpen_{false};
  Deliveries deliveries_;
};

// Asked before the start-up clean-up has its connection, the count waits for
// it instead of being lost until the next counting second.
TEST_F(UnreadCounterTest, ACountAskedBeforeStartRunsOnItsOwnThreadAndConnectionOnceStarted) {
  UnreadCounter counter(Opener(), Settings(), Deliver(), Clock());
  counter.RequestCount();
  EXPECT_TRUE(counter.Busy());
  EXPECT_EQ(counter.Finished(), 0u);
  EXPECT_EQ(opened_.load(), 0);
  counter.Start();
  ASSERT_EQ(deliveries_.WaitFor(1).size(), 1u);
  WaitUntilIdle(counter);
  AddNews("茅台", "新闻", Ago(1), 0);
  counter.RequestCount();
  const auto got = deliveries_.WaitFor(2);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].first, 3);
  EXPECT_EQ(got[1].first, 4);
  EXPECT_EQ(opened_.load(), 1);
  EXPECT_NE(openedOn_, std::this_thread::get_id());
}

// Asks while a count runs join into one count right after it, which sees what
// was stored meanwhile; two counts never run at once.
TEST_F(UnreadCounterTest, AsksWhileACountRunsJoinIntoOneCountRightAfterIt) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<int> inside{0};
  std::atomic<int> mostInside{0};
  std::atomic<int> delivered{0};
  UnreadCounter counter(
      Opener(),
      [&] {
        const int now = ++inside;
        mostInside = std::max(mostInside.load(), now);
        return std::make_shared<const settings::Settings>(settings_);
      },
      [&](std::int64_t count, std::uint64_t generation) {
        deliveries_.Add(count, generation);
        if (++delivered == 1) released.wait(); // the first count hangs, done reading, until told
        --inside;
      },
      Clock());
  counter.Start();
  counter.RequestCount();
  ASSERT_EQ(deliveries_.WaitFor(1).size(), 1u);
  AddNews("茅台", "新闻", Ago(1), 0);
  for (int tick = 0; tick < 5; ++tick)
    counter.RequestCount();
  EXPECT_TRUE(counter.Busy());
  release.set_value();
  const auto got = deliveries_.WaitFor(2);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].first, 3);
  EXPECT_EQ(got[1].first, 4);
  WaitUntilIdle(counter);
  EXPECT_EQ(mostInside.load(), 1);
  EXPECT_EQ(counter.Finished(), 2u);
}

TEST_F(UnreadCounterTest, ACountStartedBeforeEverythingWasReadIsOutOfDate) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> waiting{false};
  UnreadCounter counter(
      Opener(),
      [&] {
        waiting = true;
        released.wait();
        return std::make_shared<const settings::Settings>(settings_);
      },
      Deliver(), Clock());
  counter.Start();
  counter.RequestCount();
  while (!waiting)
    std::this_thread::yield();
  counter.Invalidate();
  release.set_value();
  const auto got = deliveries_.WaitFor(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_FALSE(counter.IsCurrent(got[0].second));
}

TEST_F(UnreadCounterTest, AFailedCountReportsNothingAndTheNextOneOpensAgain) {
  UnreadCounter counter(Opener(), Settings(), Deliver(), Clock());
  counter.Start();
  failOpen_ = true;
  counter.RequestCount();
  WaitUntilIdle(counter);
  EXPECT_EQ(counter.Failed(), 1u);
  failOpen_ = false;
  counter.RequestCount();
  const auto got = deliveries_.WaitFor(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].first, 3);
  EXPECT_TRUE(counter.IsCurrent(got[0].second));
  EXPECT_EQ(opened_.load(), 2);
}

// The database file is replaced while the counter is paused: a count in
// flight finishes first, no connection stays open, and a count asked
// meanwhile runs on the new file once the counter resumes.
TEST_F(UnreadCounterTest, PauseWaitsForTheCountInFlightAndLetsGoOfTheConnection) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> waiting{false};
  std::atomic<int> calls{0};
  UnreadCounter counter(
      Opener(),
      [&] {
        if (++calls == 1) {
          waiting = true;
          released.wait();
        }
        return std::make_shared<const settings::Settings>(settings_);
      },
      Deliver(), Clock());
  counter.Start();
  counter.RequestCount();
  while (!waiting)
    std::this_thread::yield();
  auto paused = std::async(std::launch::async, [&] { counter.Pause(); });
  EXPECT_EQ(paused.wait_for(200ms), std::future_status::timeout);
  release.set_value();
  paused.get();
  EXPECT_EQ(deliveries_.WaitFor(1).size(), 1u);
  counter.RequestCount();
  EXPECT_EQ(counter.Finished(), 1u);
  EXPECT_EQ(opened_.load(), 1);
  counter.Start();
  EXPECT_EQ(deliveries_.WaitFor(2).size(), 2u);
  EXPECT_EQ(opened_.load(), 2);
}

TEST_F(UnreadCounterTest, EndsWhileIdleWhileACountWaitsAndAfterARunningCount) {
  { UnreadCounter idle(Opener(), Settings(), Deliver(), Clock()); }
  {
    UnreadCounter waiting(Opener(), Settings(), Deliver(), Clock());
    waiting.RequestCount();
  }
  {
    UnreadCounter counter(Opener(), Settings(), Deliver(), Clock());
    counter.Start();
    counter.RequestCount();
  }
  SUCCEED();
}

} // namespace
} // namespace lanshan::notify

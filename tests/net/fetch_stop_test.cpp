// A stop request ends a transfer in flight whatever the server does, and no
// retry follows it. The servers here never finish on their own, so a request
// that ignored the stop would hold the test until the suite's time limit.
#include "core/net/fetch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

#include "case_name.h"
#include "local_server.h"

namespace lanshan::net {
namespace {

using testing::LocalServer;

const ProxySettings kNoProxy{};
// Far longer than any test may take: only the stop can end these requests.
constexpr int kNeverMs = 600'000;

using Call = std::function<void(const std::string& url, std::stop_token stop)>;

struct StopCase {
  const char* name;
  const char* path;
  Call call;
};

class FetchStopTest : public ::testing::TestWithParam<StopCase> {
protected:
  void SetUp() override {
    // Never answers: no status line, no header, no byte.
    server.Http().Get("/silent", [this](const httplib::Request&, httplib::Response& res) {
      Arrived();
      WaitForRelease(std::chrono::hours(1));
      res.set_content("late", "text/plain");
    });
    // Answers at once, then sends one byte at a time for ever: no wait for
    // data ever lasts long enough to time out.
    server.Http().Get("/drip", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
        Arrived();
        while (sink.write("x", 1))
          if (WaitForRelease(std::chrono::milliseconds(20))) return false;
        return false;
      });
    });
    server.Start();
  }

  ~FetchStopTest() override {
    {
      std::lock_guard lock(mutex);
      released = true;
    }
    changed.notify_all();
  }

  void Arrived() {
    {
      std::lock_guard lock(mutex);
      ++requests;
    }
    changed.notify_all();
  }
  // True once the test is over.
  bool WaitForRelease(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, limit, [this] { return released; });
  }
  bool WaitForRequest() {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(60), [this] { return requests > 0; });
  }
  int Requests() {
    std::lock_guard lock(mutex);
    return requests;
  }

  // Declared before the server so they outlive every handler.
  std::mutex mutex;
  std::condition_variable changed;
  int requests = 0;
  bool released = false;
  LocalServer server;
};

// The exception the call ends with: "stopped", "failed" or "returned".
std::string EndOf(const Call& call, const std::string& url, std::stop_token stop) {
  try {
    call(url, std::move(stop));
  } catch (const FetchStopped&) {
    return "stopped";
  } catch (const FetchError&) {
    return "failed";
  }
  return "returned";
}

TEST_P(FetchStopTest, StopEndsTheRequestInFlight) {
  const StopCase& c = GetParam();
  std::stop_source stop;
  std::string end;
  std::thread request([&] { end = EndOf(c.call, server.Url(c.path), stop.get_token()); });
  const bool arrived = WaitForRequest();
  stop.request_stop();
  request.join();
  ASSERT_TRUE(arrived);
  EXPECT_EQ(end, "stopped");
  EXPECT_EQ(Requests(), 1); // no retry after the stop
}

TEST_P(FetchStopTest, StopBeforeTheCallMakesNoRequest) {
  const StopCase& c = GetParam();
  std::stop_source stop;
  stop.request_stop();
  EXPECT_EQ(EndOf(c.call, server.Url(c.path), stop.get_token()), "stopped");
  EXPECT_EQ(Requests(), 0);
}

const StopCase kStopCases[] = {
    {"DirectSilent", "/silent",
     [](const std::string& url, std::stop_token stop) { FetchDirect(url, kNeverMs, kNoProxy, stop); }},
    {"DirectDrip", "/drip",
     [](const std::string& url, std::stop_token stop) { FetchDirect(url, kNeverMs, kNoProxy, stop); }},
    {"RawDrip", "/drip",
     [](const std::string& url, std::stop_token stop) {
       FetchOptions options;
       options.timeoutMs = kNeverMs;
       options.stop = std::move(stop);
       FetchRaw(url, options, kNoProxy);
     }},
    {"FallbackSilent", "/silent",
     [](const std::string& url, std::stop_token stop) { FetchFallback(url, kNoProxy, stop); }},
    {"PageSilent", "/silent",
     [](const std::string& url, std::stop_token stop) { FetchPage(url, kNoProxy, stop); }},
    {"PageDrip", "/drip",
     [](const std::string& url, std::stop_token stop) { FetchPage(url, kNoProxy, stop); }},
    {"PageRetryDrip", "/drip",
     [](const std::string& url, std::stop_token stop) { FetchPageRetry(url, kNoProxy, stop); }},
};

INSTANTIATE_TEST_SUITE_P(Requests, FetchStopTest, ::testing::ValuesIn(kStopCases), testing::CaseName());

} // namespace
} // namespace lanshan::net

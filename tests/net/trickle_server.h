#pragma once
// A route that sends its body one byte at a time with a pause between bytes,
// never finishing on its own: what a page that trickles looks like.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace lanshan::net::testing {

// Counts the requests it served in `hits`. Gives up after a long safety
// limit so a server never waits on it for ever.
inline void ServeTrickle(httplib::Server& http, const std::string& path, std::atomic<int>& hits) {
  http.Get(path, [&hits](const httplib::Request&, httplib::Response& res) {
    ++hits;
    res.set_chunked_content_provider("text/html", [sent = 0](std::size_t, httplib::DataSink& sink) mutable {
      if (++sent > 1200 || !sink.write("x", 1)) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      return true;
    });
  });
}

// Waits until `hits` reaches `count`: a request the client gave up on may
// still be waiting for the server's thread. A generous safety limit, never a
// timing check.
inline void WaitForHits(const std::atomic<int>& hits, int count) {
  for (int i = 0; i < 3000 && hits.load() < count; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

} // namespace lanshan::net::testing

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

} // namespace lanshan::net::testing

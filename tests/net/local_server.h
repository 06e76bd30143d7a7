#pragma once
// An HTTP server on 127.0.0.1 (or another loopback address) with a free port. Add routes through Http(), then
// Start() runs it on its own thread until the object is destroyed. Handlers
// that must hang wait in Stalled(), which the destructor releases first so
// shutting down never waits for them.

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace lanshan::net::testing {

class LocalServer {
public:
  explicit LocalServer(std::string host = "127.0.0.1") : host_(std::move(host)) {
    port_ = server_.bind_to_any_port(host_);
  }
  ~LocalServer() {
    {
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    released_cv_.notify_all();
    if (thread_.joinable()) {
      server_.stop();
      thread_.join();
    }
  }

  void Start() {
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() does nothing until the accept loop runs; wait for it so the
    // destructor can always end the thread.
    while (!server_.is_running())
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  httplib::Server& Http() { return server_; }
  int Port() const { return port_; }
  std::string Url(const std::string& path) const {
    return "http://" + host_ + ":" + std::to_string(port_) + path;
  }

  // Blocks a handler until the server is being destroyed (or a long safety
  // limit passes).
  void Stalled() {
    std::unique_lock lock(mutex_);
    released_cv_.wait_for(lock, std::chrono::seconds(30), [this] { return released_; });
  }

private:
  httplib::Server server_;
  std::string host_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable released_cv_;
  bool released_ = false;
};

} // namespace lanshan::net::testing

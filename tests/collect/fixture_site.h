#pragma once
// A website on 127.0.0.1 for the website crawlers: pages by path with their
// bytes and content type, redirects, every request recorded with the host it
// named, and chosen paths held until released. The same server answers as
// "localhost" too, which the crawlers take for another site.

#include "net/local_server.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace lanshan::collect::testing {

class FixtureSite {
public:
  explicit FixtureSite(const std::string& host = "127.0.0.1") : host_(host), server_(host) {
    server_.Http().Get(".*", [this](const httplib::Request& r, httplib::Response& res) { Answer(r, res); });
    server_.Start();
  }
  ~FixtureSite() { ReleaseHolds(); }
  FixtureSite(const FixtureSite&) = delete;
  FixtureSite& operator=(const FixtureSite&) = delete;

  void Page(const std::string& path, std::string body, std::string contentType = "text/html; charset=utf-8") {
    std::lock_guard lock(mutex_);
    pages_[path] = {std::move(body), std::move(contentType)};
  }
  // The page at `path` comes with these validators, and a request that sends
  // either of them back gets a 304 without a body.
  void Validators(const std::string& path, std::string etag, std::string lastModified) {
    std::lock_guard lock(mutex_);
    validators_[path] = {std::move(etag), std::move(lastModified)};
  }
  // A 302 answer naming `target`.
  void Redirect(const std::string& path, const std::string& target) {
    std::lock_guard lock(mutex_);
    redirects_[path] = target;
  }
  // Requests of that path wait until ReleaseHolds.
  void Hold(const std::string& path) {
    std::lock_guard lock(mutex_);
    holds_.insert(path);
  }
  // Waits until `count` requests are held (a generous safety limit, never a timing check).
  bool WaitHeld(int count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(120), [&] { return held_ >= count; });
  }
  void ReleaseHolds() {
    {
      std::lock_guard lock(mutex_);
      holds_.clear();
      ++releases_;
    }
    changed_.notify_all();
  }

  // This site's address of a path, and the same path on "another site".
  std::string Url(const std::string& path) const { return server_.Url(path); }
  std::string OtherSiteUrl(const std::string& path) const {
    return "http://localhost:" + std::to_string(server_.Port()) + path;
  }
  int Port() const { return server_.Port(); }

  // Paths asked for, in order, as host + path ("127.0.0.1:P/site/a.htm");
  // robots.txt left out.
  std::vector<std::string> Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  int Count(const std::string& path) const {
    const std::string wanted = host_ + ":" + std::to_string(server_.Port()) + path;
    int n = 0;
    for (const std::string& seen : Requests())
      n += seen == wanted ? 1 : 0;
    return n;
  }
  // The headers each request came with, in order: User-Agent, If-None-Match
  // and If-Modified-Since, joined by "|", after the path.
  std::vector<std::string> Headers() const {
    std::lock_guard lock(mutex_);
    return headers_;
  }
  // Bodies sent, in bytes.
  std::size_t BytesSent() const {
    std::lock_guard lock(mutex_);
    return bytes_;
  }
  // Requests of robots.txt, on either name.
  int RobotsRequests() const {
    std::lock_guard lock(mutex_);
    return robotsRequests_;
  }
  // Requests that named "localhost".
  int OtherSiteRequests() const {
    int n = 0;
    for (const std::string& seen : Requests())
      n += seen.rfind("localhost", 0) == 0 ? 1 : 0;
    return n;
  }

private:
  struct Served {
    std::string body;
    std::string contentType;
  };

  void Answer(const httplib::Request& r, httplib::Response& res) {
    std::unique_lock lock(mutex_);
    // The crawler's robots.txt lookups are its manners, not pages: they are
    // served but kept out of the record the tests count.
    if (r.path == "/robots.txt") {
      ++robotsRequests_;
    } else {
      requests_.push_back(r.get_header_value("Host") + r.path);
      headers_.push_back(r.path + "|" + r.get_header_value("User-Agent") + "|" +
                         r.get_header_value("If-None-Match") + "|" + r.get_header_value("If-Modified-Since"));
    }
    if (holds_.count(r.path)) {
      ++held_;
      changed_.notify_all();
      const int release = releases_;
      changed_.wait(lock, [&] { return releases_ != release; });
    }
    if (const auto to = redirects_.find(r.path); to != redirects_.end()) {
      res.set_redirect(to->second);
      return;
    }
    const auto page = pages_.find(r.path);
    if (page == pages_.end()) {
      res.status = 404;
      return;
    }
    if (const auto kept = validators_.find(r.path); kept != validators_.end()) {
      const auto& [etag, lastModified] = kept->second;
      if (!etag.empty()) res.set_header("ETag", etag);
      if (!lastModified.empty()) res.set_header("Last-Modified", lastModified);
      if ((!etag.empty() && r.get_header_value("If-None-Match") == etag) ||
          (!lastModified.empty() && r.get_header_value("If-Modified-Since") == lastModified)) {
        res.status = 304;
        return;
      }
    }
    bytes_ += page->second.body.size();
    res.set_content(page->second.body, page->second.contentType);
  }

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::string, Served> pages_;
  std::map<std::string, std::string> redirects_;
  std::map<std::string, std::pair<std::string, std::string>> validators_;
  std::vector<std::string> headers_;
  std::size_t bytes_ = 0;
  std::set<std::string> holds_;
  int held_ = 0;
  int releases_ = 0;
  std::vector<std::string> requests_;
  int robotsRequests_ = 0;
  std::string host_;
  // Last, so it is stopped first: a handler released by the destructor still
  // finds every member above alive while the server waits for it.
  net::testing::LocalServer server_;
};

// An article page: a text run of `runChars` Chinese characters between two
// anchors, with `dateText` at its head.
inline std::string ArticlePage(const std::string& dateText, int runChars = 130) {
  std::string run;
  for (int i = 0; i < runChars; ++i)
    run += "文";
  return "<html><head><title>文章</title></head><body><a href=\"/\">首页</a><p>" + dateText + " " + run +
         "</p><a href=\"/about.htm\">关于</a></body></html>";
}

} // namespace lanshan::collect::testing

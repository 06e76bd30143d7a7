#pragma once
// A small website on 127.0.0.1 for the subscription crawler: pages by path,
// redirects, a hook run when a path is asked, and the log of every request.
// Unknown paths answer 404.

#include "net/local_server.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace lanshan::collect::testing {

struct Link {
  std::string href;
  std::string title;
};

// A list page: the head, then one anchor per link inside the body.
inline std::string ListPage(const std::vector<Link>& links, const std::string& extra = "") {
  std::string page = "<html><head><title>列表</title></head><body>" + extra + "<ul>";
  for (const auto& link : links)
    page += "<li><a href=\"" + link.href + "\" target=\"_blank\">" + link.title + "</a></li>";
  return page + "</ul></body></html>";
}

// An article page: a long text run between two anchors and, when given, a date line.
inline std::string ArticlePage(const std::string& date) {
  std::string run;
  for (int i = 0; i < 12; ++i)
    run += "市场消息称本周价格继续上涨。";
  return "<html><body><a href=\"/\">首页</a><p>" + run + "</p><p>" + date +
         "</p><a href=\"/more\">更多</a></body></html>";
}

class SubscriptionSite {
public:
  SubscriptionSite() {
    server_.Http().Get(R"(/.*)", [this](const httplib::Request& r, httplib::Response& res) {
      std::function<void()> hook;
      {
        std::lock_guard lock(mutex_);
        requests_.push_back(r.path);
        if (auto h = hooks_.find(r.path); h != hooks_.end()) hook = h->second;
      }
      if (hook) hook();
      std::lock_guard lock(mutex_);
      if (auto to = redirects_.find(r.path); to != redirects_.end()) {
        res.set_redirect(to->second);
        return;
      }
      const auto page = pages_.find(r.path);
      if (page == pages_.end()) {
        res.status = 404;
        return;
      }
      res.set_content(page->second.first, page->second.second);
    });
    server_.Start();
  }

  void Page(const std::string& path, std::string body, std::string type = "text/html; charset=utf-8") {
    std::lock_guard lock(mutex_);
    pages_[path] = {std::move(body), std::move(type)};
  }
  void Redirect(const std::string& path, const std::string& to) {
    std::lock_guard lock(mutex_);
    redirects_[path] = to;
  }
  // Runs on the server's thread when `path` is asked, before it is answered.
  void OnRequest(const std::string& path, std::function<void()> hook) {
    std::lock_guard lock(mutex_);
    hooks_[path] = std::move(hook);
  }

  std::string Url(const std::string& path) const { return server_.Url(path); }
  std::vector<std::string> Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  int Hits(const std::string& path) const {
    int n = 0;
    for (const auto& p : Requests())
      n += p == path;
    return n;
  }

private:
  mutable std::mutex mutex_;
  std::map<std::string, std::pair<std::string, std::string>> pages_;
  std::map<std::string, std::string> redirects_;
  std::map<std::string, std::function<void()>> hooks_;
  std::vector<std::string> requests_;
  // Last, so it is stopped first while the members above are still alive.
  net::testing::LocalServer server_;
};

} // namespace lanshan::collect::testing

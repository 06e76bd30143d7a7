#pragma once
// Fake search services on 127.0.0.1: result pages built from the services'
// own markers, served per service and page, with every request recorded. A
// page may be set to fail its first (direct) request and answer only when
// redirects are followed, as the collectors' secondary request does.

#include "core/collect/collector_context.h"
#include "core/collect/item_rules.h"
#include "core/collect/service_hosts.h"
#include "core/store/delivered_database.h"
#include "core/store/startup_database.h"
#include "core/text/date_time.h"
#include "net/local_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace lanshan::collect::testing {

struct Entry {
  std::string url;
  std::string title; // with <em> where the service highlights
  std::string source;
  std::string date; // "yyyy-mm-dd hh:mm:ss", or anything for bad dates
  std::string summary;
};

inline std::string Page360(const std::vector<Entry>& entries) {
  std::string page = "<html><body><ul id=\"news\">";
  int n = 0;
  for (const auto& e : entries) {
    page += "<li class=\"res-list\"><h3><a href=\"" + e.url + "\" target=\"_blank\">" + e.title +
            "</a><span>" + e.source + " " + e.date + "</span></h3><p>" + e.summary +
            "</p><a href=\"ns?q=rptid:" + std::to_string(1000000 + n++) + "\">相关</a></li>";
  }
  return page + "</ul></body></html>";
}

inline std::string PageBaidu(const std::vector<Entry>& entries) {
  std::string page = "<html><head><title>百度新闻</title></head><body><div id=\"content_left\">";
  for (const auto& e : entries) {
    page += "<li class=\"result\" id=\"1\"><h3 class=\"c-title\"><a href=\"" + e.url +
            "\"\n data-click=\"{}\" target=\"_blank\">" + e.title +
            "</a></h3><div class=\"c-summary\"><p class=\"c-author\"><span class=\"c-author\"><img "
            "src=\"logo.png\">&nbsp;" +
            e.source + "&nbsp;" + e.date + "</span></p>" + e.summary + "</div></li>";
  }
  return page + "</div></body></html>";
}

// title: <em> becomes the service's colour span. Each result sits in its own box,
// so a page's first result is read only when a second one follows.
inline std::string PageSina(const std::vector<Entry>& entries) {
  std::string page = "<html><body><div id=\"result\">";
  for (const auto& e : entries) {
    std::string title = e.title;
    for (auto [from, to] :
         {std::pair<std::string, std::string>{"<em>", "<span style=\"color:#C03\">"}, {"</em>", "</span>"}}) {
      for (std::size_t at = title.find(from); at != std::string::npos; at = title.find(from, at + to.size()))
        title.replace(at, from.size(), to);
    }
    page += "<div class=\"box-result clearfix\" data=\"x\"><div class=\"r-info r-info2\"><h2><a href=\"" +
            e.url + "\" target=\"_blank\">" + title + "</a> <span class=\"blog\">blog</span></h2>" +
            "<span class=\"fgray\">作者：" + e.source + "</span><span class=\"fgray\">" + e.date +
            "</span><p class=\"content\">" + e.summary + "<!----></p></div></div>";
  }
  page += "<div class=\"filterzz\">";
  return page + "</div></body></html>";
}

// date: the line under the title ("3小时前", "2026-03-09"); source: the site name.
inline std::string PageSogou(const std::vector<Entry>& entries) {
  std::string page = "<html><body><div class=\"results\" >";
  for (const auto& e : entries) {
    page += "<!-- a --><div class=\"vrwrap\"><h3><a href=\"" + e.url + "\">" + e.title + "</a></h3><p>" +
            e.summary + "</p><div class=\"fb\"><cite id=\"cacheresult_info\">" + e.source + " - " + e.date +
            "</cite></div></div><!-- z -->";
  }
  return page + "</div></body></html>";
}

// Tieba post search; url: the link as the page writes it (the site's base is added by
// the collector); source: the forum's name; summary: the author.
inline std::string PageTieba(const std::vector<Entry>& entries) {
  std::string page = "<html><body><div class=\"s_post_list\">";
  for (const auto& e : entries) {
    page += "<div class=\"s_post\"><span class=\"p_title\"><a data-tid=\"1\" href=\"" + e.url +
            "\" class=\"bluelink\" target=\"_blank\" >" + e.title +
            "</a></span><div class=\"p_content\">正文</div>贴吧：<a class=\"p_forum\" href=\"/f?kw=1\" "
            "target=\"_blank\"><font class=\"p_violet\">" +
            e.source + "</font></a>作者：<a href=\"/home\" target=\"_blank\"><font class=\"p_violet\">" +
            e.summary + "</font></a> <font class=\"p_green\">" + e.date + "</font></div>";
  }
  return page + "<div class=\"s_post\"></div></div></body></html>";
}

// Baidu microblog search; title: the microblog's text; date: the time text
// ("5分钟前"); url: the link in the face; source: the site after the time.
inline std::string PageMicroblog(const std::vector<Entry>& entries, bool nextLink) {
  std::string page = "<html><body><ol class=\"holder\" id=\"weibo\">";
  int n = 0;
  for (const auto& e : entries) {
    page += "<li id=\"wb" + std::to_string(n++) +
            "\"><div class=\"weibo_face\"><a target=\"_blank\" href=\"" + e.url + "\">" + e.title +
            "</a></div><div class=\"weibo_info\"><div class=\"weibo_rootnick\">某人</div>" +
            "<div class=\"m\">" + e.date + "&nbsp;-&nbsp;" + e.source + "</div></div></li>";
  }
  page += "</ol>";
  if (nextLink) page += "<a href=\"/s?pn=100\">下一页&gt;</a>";
  return page + "</body></html>";
}

// A url of exactly 42 bytes on the fixture server, as Sina article links are.
inline std::string SinaUrl(int port, int n) {
  std::string head = "http://127.0.0.1:" + std::to_string(port) + "/s/blog_";
  std::string tail = std::to_string(n) + ".html";
  return head + std::string(42 - head.size() - tail.size(), '0') + tail;
}

struct Request {
  std::string service;
  int page = 0;
  std::string path;
  std::map<std::string, std::string> params;
};

class FixtureServices {
public:
  FixtureServices() {
    Route("/360/ns", "360", [](const httplib::Request& r) { return std::stoi(Param(r, "pn", "1")); });
    Route("/baidu/ns", "baidu",
          [](const httplib::Request& r) { return std::stoi(Param(r, "pn", "0")) / 100 + 1; });
    Route("/sina/", "sina", [](const httplib::Request& r) { return std::stoi(Param(r, "page", "1")); });
    Route("/sogou/web", "sogou", [](const httplib::Request& r) { return std::stoi(Param(r, "page", "1")); });
    Route("/tieba/f/search/res", "tieba",
          [](const httplib::Request& r) { return std::stoi(Param(r, "pn", "1")); });
    // The microblog and real-time searches share Baidu's "/s", told apart by tn.
    RouteBy(
        "/bd/s",
        [](const httplib::Request& r) { return Param(r, "tn", "") == "baidurt" ? "baidurt" : "baiduwb"; },
        [](const httplib::Request& r) { return std::stoi(Param(r, "pn", "0")) / 100 + 1; });
    Route("/gg/search", "google",
          [](const httplib::Request& r) { return std::stoi(Param(r, "start", "0")) / 10 + 1; });
    Route("/bing/news/search", "bing",
          [](const httplib::Request& r) { return (std::stoi(Param(r, "first", "1")) - 1) / 10 + 1; });
    server_.Http().Get("/ok/(.*)", [this](const httplib::Request& r, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      res.set_content(pages_[{"ok", std::stoi(r.matches[1])}], "text/html; charset=utf-8");
    });
    server_.Http().Get("/s/(.*)", [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      res.set_content(articlePage_, "text/html; charset=utf-8");
    });
    server_.Start();
  }

  ~FixtureServices() { ReleaseHolds(); }
  FixtureServices(const FixtureServices&) = delete;
  FixtureServices& operator=(const FixtureServices&) = delete;

  // What the service answers for that page; "" (the default) is a page without results.
  void Set(const std::string& service, int page, std::string body) {
    std::lock_guard lock(mutex_);
    pages_[{service, page}] = std::move(body);
  }
  // The same for one keyword's searches only (preferred over Set).
  void SetFor(const std::string& service, const std::string& keyword, int page, std::string body) {
    std::lock_guard lock(mutex_);
    keywordPages_[{service, keyword, page}] = std::move(body);
  }
  // Requests for that page of the service wait until ReleaseHolds.
  void HoldAt(const std::string& service, int page) {
    std::lock_guard lock(mutex_);
    holds_.insert({service, page});
  }
  // Waits until `count` requests are held (a generous safety limit, never a timing check).
  bool WaitHeld(int count) {
    std::unique_lock lock(mutex_);
    return heldCv_.wait_for(lock, std::chrono::seconds(120), [&] { return held_ >= count; });
  }
  // How many requests have been held so far.
  int Held() const {
    std::lock_guard lock(mutex_);
    return held_;
  }
  void ReleaseHolds() {
    {
      std::lock_guard lock(mutex_);
      holds_.clear();
      ++releases_;
    }
    heldCv_.notify_all();
  }
  // The direct request fails (a redirect that it does not follow).
  void FailDirect(const std::string& service, int page) {
    std::lock_guard lock(mutex_);
    failDirect_.insert({service, page});
  }
  void SetArticlePage(std::string body) {
    std::lock_guard lock(mutex_);
    articlePage_ = std::move(body);
  }

  ServiceHosts Hosts() const {
    return {{kHost360News, server_.Url("/360")},     {kHostBaiduNews, server_.Url("/baidu")},
            {kHostSinaSearch, server_.Url("/sina")}, {kHostSogou, server_.Url("/sogou")},
            {kHostTieba, server_.Url("/tieba")},     {kHostBaidu, server_.Url("/bd")},
            {kHostGoogle, server_.Url("/gg")},       {kHostBing, server_.Url("/bing")}};
  }
  int Port() const { return server_.Port(); }
  std::string Url(const std::string& path) const { return server_.Url(path); }

  std::vector<Request> Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  std::vector<Request> Requests(const std::string& service) const {
    std::vector<Request> chosen;
    for (auto& r : Requests())
      if (r.service == service) chosen.push_back(r);
    return chosen;
  }

private:
  static std::string Param(const httplib::Request& r, const char* key, const char* fallback) {
    return r.has_param(key) ? r.get_param_value(key) : fallback;
  }

  template <class PageOf> void Route(const std::string& path, const std::string& service, PageOf pageOf) {
    RouteBy(
        path, [service](const httplib::Request&) { return service; }, pageOf);
  }

  template <class ServiceOf, class PageOf>
  void RouteBy(const std::string& path, ServiceOf serviceOf, PageOf pageOf) {
    server_.Http().Get(path, [this, serviceOf, pageOf](const httplib::Request& r, httplib::Response& res) {
      const std::string service = serviceOf(r);
      int page = 0;
      try {
        page = pageOf(r);
      } catch (...) {
      }
      std::unique_lock lock(mutex_);
      if (holds_.count({service, page})) {
        ++held_;
        heldCv_.notify_all();
        const int release = releases_;
        heldCv_.wait(lock, [&] { return releases_ != release; });
      }
      Request seen{service, page, r.path, {}};
      for (const auto& [k, v] : r.params)
        seen.params[k] = v;
      requests_.push_back(std::move(seen));
      const std::pair<std::string, int> key{service, page};
      if (failDirect_.count(key)) {
        // Only the secondary request follows redirects.
        const std::string okKey = std::to_string(nextOk_++);
        pages_[{"ok", std::stoi(okKey)}] = pages_[key];
        res.set_redirect("/ok/" + okKey);
        return;
      }
      std::string keyword;
      for (const char* name : {"q", "word", "query", "qw", "wd"})
        if (r.has_param(name)) keyword = r.get_param_value(name);
      const auto own = keywordPages_.find({service, keyword, page});
      res.set_content(own != keywordPages_.end() ? own->second : pages_[key], "text/html; charset=utf-8");
    });
  }

  mutable std::mutex mutex_;
  std::map<std::pair<std::string, int>, std::string> pages_;
  std::map<std::tuple<std::string, std::string, int>, std::string> keywordPages_;
  std::set<std::pair<std::string, int>> failDirect_;
  std::set<std::pair<std::string, int>> holds_;
  std::condition_variable heldCv_;
  int held_ = 0;
  int releases_ = 0;
  std::vector<Request> requests_;
  std::string articlePage_;
  int nextOk_ = 1;
  // Last, so it is stopped first: a handler released by the destructor still
  // finds every member above alive while the server waits for it.
  net::testing::LocalServer server_;
};

// Every search service on a local port nobody listens on: requests fail at once.
inline ServiceHosts UnreachableHosts() {
  ServiceHosts hosts;
  for (const char* key : {kHost360News, kHostBaiduNews, kHostSinaSearch, kHostSogou, kHostTieba, kHostBaidu,
                          kHostGoogle, kHostBing})
    hosts[key] = "http://127.0.0.1:9";
  return hosts;
}

// A folder with an upgraded news.mdb.
// The collector suites' settings: items of the last three days, similarity
// 75, each item stored once whatever keyword found it.
inline settings::Settings CollectSettings(bool news, bool blog, int pageDepth) {
  settings::Settings s;
  s.news = news;
  s.blog = blog;
  s.days = 3;
  s.pageDepth = pageDepth;
  s.simnum = 75;
  s.multiKey = kCollectOnce;
  return s;
}

class NewsFolder {
public:
  NewsFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lanshan-collect-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern + "/";
    store::CreateDeliveredDatabase(path_ + store::kDatabaseFile);
    db_ = Open();
    db_->Execute("INSERT INTO clstab (cls) VALUES (?)", "股票");
    classId_ = db_->LastInsertId();
  }
  ~NewsFolder() {
    db_.reset();
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  NewsFolder(const NewsFolder&) = delete;
  NewsFolder& operator=(const NewsFolder&) = delete;

  // Another connection, upgraded as every start does.
  std::unique_ptr<store::Database> Open() const {
    auto outcome = store::OpenNewsDatabase(path_);
    if (!outcome.db) throw std::runtime_error("open failed: " + outcome.error);
    return std::move(outcome.db);
  }
  store::Database& Db() { return *db_; }
  const std::string& Path() const { return path_; }

  std::int64_t AddKeyword(const std::string& keyword, bool valid = true, const std::string& source = "全部") {
    db_->Execute("INSERT INTO keystrings (keyword, clsid, isvalid, source) VALUES (?, ?, ?, ?)", keyword,
                 classId_, valid, source);
    return db_->LastInsertId();
  }

private:
  std::string path_;
  std::unique_ptr<store::Database> db_;
  std::int64_t classId_ = 0;
};

class RecordingEvents final : public CollectorEvents {
public:
  explicit RecordingEvents(bool monitoring = true, std::string monitored = "downloadthread")
      : monitoring_(monitoring), monitored_(std::move(monitored)) {}
  void MonitorLine(const std::string& line, const std::string& text) override {
    std::lock_guard lock(mutex_);
    lines_.push_back(line + "|" + text);
  }
  bool Monitoring(const std::string& line) const override { return monitoring_ && line == monitored_; }
  void StatusText(const std::string&) override {}
  std::vector<std::string> Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }

private:
  bool monitoring_;
  std::string monitored_;
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

// A fixed local time, and the text of times relative to it.
inline std::chrono::system_clock::time_point At(int hour, int minute, int second, int day = 10) {
  return text::FromLocalDateTime({2026, 3, day, hour, minute, second});
}
inline std::string DateText(int day, int hour, int minute = 0) {
  return text::FormatDateTime(text::LocalDateTime{2026, 3, day, hour, minute, 0});
}

} // namespace lanshan::collect::testing

// The names every collector pass suite uses, in one line: `using namespace testing::pass_suite;`.
namespace lanshan::collect::testing::pass_suite {
using testing::At;
using testing::DateText;
using testing::Entry;
using testing::FixtureServices;
using testing::NewsFolder;
using testing::RecordingEvents;
} // namespace lanshan::collect::testing::pass_suite

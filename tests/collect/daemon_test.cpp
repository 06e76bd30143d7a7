// Runs the real `lanshan-cli daemon` on a fresh program folder and ends it
// the way a service manager does.
#include "core/store/database.h"

#include "net/local_server.h"
#include "settings/temp_dir.h"
#include "support/cli_child.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <thread>

extern char** environ;

namespace {

constexpr char kRunningLine[] = "采集守护进程已运行";

using lanshan::testing::ShellQuote;

// A program folder made by `lanshan-cli init` on `dir`, its news.ini sending
// every search service to a closed local port but those `hosts` names. Should
// a pass find work, it then asks nobody outside the test.
bool PrepareFolder(const std::string& dir, const std::map<std::string, std::string>& hosts = {}) {
  const std::string init = ShellQuote(LANSHAN_CLI_PATH) + " init " + ShellQuote(dir) + " >/dev/null 2>&1";
  if (std::system(init.c_str()) != 0) return false;
  std::ofstream ini(dir + "/news.ini", std::ios::binary | std::ios::trunc);
  ini << "[sys]\n[hosts]\n";
  for (const char* key :
       {"news360", "baidunews", "sinasearch", "sogou", "tieba", "baidu", "google", "bing"}) {
    const auto given = hosts.find(key);
    ini << key << "=" << (given == hosts.end() ? std::string("http://127.0.0.1:9") : given->second) << "\n";
  }
  return static_cast<bool>(ini.flush());
}

// The child's standard output, read until `marker` appears or the pipe closes.
bool ReadUntil(int fd, const std::string& marker, std::string& seen) {
  char buffer[512];
  while (seen.find(marker) == std::string::npos) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    seen.append(buffer, static_cast<std::size_t>(got));
  }
  return true;
}

TEST(DaemonTest, EndsCleanlyOnSigterm) {
  TempDir work;
  const std::string dir = work.File("app");
  ASSERT_TRUE(PrepareFolder(dir));

  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  std::string program = LANSHAN_CLI_PATH;
  std::string command = "daemon";
  char* argv[] = {program.data(), command.data(), const_cast<char*>(dir.c_str()), nullptr};
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  ASSERT_EQ(spawned, 0);

  std::string output;
  const bool running = ReadUntil(pipeFds[0], kRunningLine, output);
  EXPECT_TRUE(running) << output;
  ::kill(child, SIGTERM);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ReadUntil(pipeFds[0], "\x01", output); // the rest, up to the closed pipe
  ::close(pipeFds[0]);
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  EXPECT_NE(output.find("采集已停止"), std::string::npos) << output;

  lanshan::store::Database db(dir + "/news.mdb");
  EXPECT_EQ(db.QueryText("PRAGMA integrity_check"), "ok");
}

// Starts the daemon on `dir` with its standard output on a pipe.
pid_t StartDaemon(const std::string& dir, int& output) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  std::string program = LANSHAN_CLI_PATH;
  std::string command = "daemon";
  std::string folder = dir;
  char* argv[] = {program.data(), command.data(), folder.data(), nullptr};
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  output = pipeFds[0];
  return spawned == 0 ? child : -1;
}

// Kills the child should the test not get what it waits for within a generous
// limit, so a missing line fails the test instead of hanging it.
class Watchdog {
public:
  explicit Watchdog(pid_t child)
      : thread_([this, child](std::stop_token stop) {
          std::unique_lock lock(mutex_);
          if (!wake_.wait_for(lock, stop, std::chrono::seconds(60), [] { return false; }) &&
              !stop.stop_requested())
            ::kill(child, SIGKILL);
        }) {}

private:
  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::jthread thread_;
};

// What a daemon run until a moment printed, and whether the moment came.
struct DaemonRun {
  bool reached = false;
  bool ended = false; // the daemon was waited for after SIGTERM
  std::string printed;
};

// Runs the daemon on `dir` until `moment` holds (checked under `mutex` each
// time `changed` is notified; a watchdog ends a run that never gets there),
// then ends it with SIGTERM.
DaemonRun RunDaemonUntil(const std::string& dir, std::mutex& mutex, std::condition_variable& changed,
                         const std::function<bool()>& moment) {
  DaemonRun run;
  int output = -1;
  const pid_t child = StartDaemon(dir, output);
  if (child <= 0) return run;
  {
    Watchdog watchdog(child);
    std::unique_lock lock(mutex);
    run.reached = changed.wait_for(lock, std::chrono::seconds(60), moment);
  }
  ::kill(child, SIGTERM);
  ReadUntil(output, "\x01", run.printed);
  ::close(output);
  int status = 0;
  run.ended = ::waitpid(child, &status, 0) == child;
  return run;
}

TEST(DaemonTest, FollowsSettingsSavedWhileItRuns) {
  TempDir work;
  const std::string dir = work.File("app");
  // News searches answer at once with a page without results, so passes follow each other.
  lanshan::net::testing::LocalServer services;
  services.Http().Get(".*", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("", "text/html; charset=utf-8");
  });
  services.Start();
  ASSERT_TRUE(PrepareFolder(dir, {{"news360", services.Url("/360")}, {"baidunews", services.Url("/baidu")}}));
  {
    lanshan::store::Database db(dir + "/news.mdb");
    db.Execute("UPDATE sysset SET bk0=?, news=1, blog=0, wbuser=?", "不限网站", "模糊匹配");
    db.Execute("INSERT INTO clstab (cls) VALUES (?)", "期货");
    db.Execute("INSERT INTO keystrings (keyword, clsid, isvalid, source) VALUES (?, ?, 1, ?)", "甲醇",
               db.LastInsertId(), "全部");
  }

  int output = -1;
  const pid_t child = StartDaemon(dir, output);
  ASSERT_GT(child, 0);
  std::string seen;
  Watchdog watchdog(child);
  const bool before = ReadUntil(output, "匹配方式:模糊匹配", seen);
  EXPECT_TRUE(before) << seen;
  if (before) {
    lanshan::store::Database db(dir + "/news.mdb");
    db.Execute("UPDATE sysset SET wbuser=?", "精准匹配");
    seen.clear();
    EXPECT_TRUE(ReadUntil(output, "匹配方式:精准匹配", seen)) << seen.substr(0, 2000);
  }
  ::kill(child, SIGTERM);
  ReadUntil(output, "\x01", seen); // drained to the closed pipe, so no write of the daemon blocks
  ::close(output);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status));
}

// The site search line runs in the daemon whatever the scope: page 2 of a
// pair is asked only after page 1's entries were handled, so its arrival
// means page 1's item is stored.
TEST(DaemonTest, RunsTheSiteSearchOfTheInformationSources) {
  TempDir work;
  const std::string dir = work.File("app");
  std::mutex mutex;
  std::condition_variable asked;
  std::string firstQuery;
  bool secondPage = false;
  lanshan::net::testing::LocalServer services;
  services.Http().Get(".*", [&](const httplib::Request& r, httplib::Response& res) {
    std::string page;
    if (r.get_param_value("src") == "newhome") {
      std::lock_guard lock(mutex);
      if (r.get_param_value("pn") == "1") {
        if (firstQuery.empty()) firstQuery = r.get_param_value("q");
        const auto now = std::chrono::system_clock::now();
        const std::time_t t = std::chrono::system_clock::to_time_t(now - std::chrono::hours(1));
        std::tm local{};
        localtime_r(&t, &local);
        char date[32];
        std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S", &local);
        page =
            std::string(" <div id=\"container\"><li class=\"res-list\"><a href=\"http://www.jia.com/1.html\" "
                        "target=\"_blank\"><em>甲醇</em>装置检修</a><span>甲网 ") +
            date + "</span></li>";
      } else {
        secondPage = true;
      }
      asked.notify_all();
    }
    res.set_content(page, "text/html; charset=utf-8");
  });
  services.Start();
  ASSERT_TRUE(PrepareFolder(dir, {{"news360", services.Url("/360")}}));
  {
    lanshan::store::Database db(dir + "/news.mdb");
    db.Execute("UPDATE sysset SET bk0=?, days=3, simnum=98", "自定义信息源");
    db.Execute("INSERT INTO clstab (cls) VALUES (?)", "期货");
    db.Execute("INSERT INTO keystrings (keyword, clsid, isvalid, source) VALUES (?, ?, 1, ?)", "甲醇",
               db.LastInsertId(), "新浪");
    // The website crawler runs beside it: the website is on the local server, which answers it with nothing.
    db.Execute("INSERT INTO websource (webname, website, newstype, idepth) VALUES (?, ?, ?, 0)", "甲网",
               services.Url("/jia/"), "新闻");
  }

  const DaemonRun run = RunDaemonUntil(dir, mutex, asked, [&] { return secondPage; });
  ASSERT_TRUE(run.ended) << run.printed;
  ASSERT_TRUE(run.reached) << run.printed;
  const std::string& seen = run.printed;
  EXPECT_NE(seen.find("userdefinethread"), std::string::npos) << seen;
  EXPECT_EQ(firstQuery, "\"甲醇\" site:(127.0.0.1:" + std::to_string(services.Port()) + ")");
  lanshan::store::Database db(dir + "/news.mdb");
  EXPECT_EQ(db.QueryInt("SELECT count(*) FROM newstab WHERE userdefine=1 AND source=? AND newstype=?", "甲网",
                        "新闻"),
            1);
}

// The info-source website crawler runs in the daemon whatever the scope: the
// request for the website's article comes only after its start page was
// read, and the article is stored before the pass goes on.
TEST(DaemonTest, RunsTheWebsiteCrawler) {
  TempDir work;
  const std::string dir = work.File("app");
  std::mutex mutex;
  std::condition_variable asked;
  int articleRequests = 0;
  bool afterArticle = false;
  lanshan::net::testing::LocalServer site;
  site.Http().Get(".*", [&](const httplib::Request& r, httplib::Response& res) {
    std::lock_guard lock(mutex);
    if (r.path == "/site/index.htm") {
      res.set_content("<body><a href=\"a.htm\">甲醇装置检修今日全面完成</a><a "
                      "href=\"b.htm\">另一篇与此无关的文章</a></body>",
                      "text/html; charset=utf-8");
    } else if (r.path == "/site/a.htm") {
      ++articleRequests;
      res.set_content("<body><p>检修</p></body>", "text/html; charset=utf-8");
    } else if (r.path == "/site/b.htm") {
      afterArticle = articleRequests > 0; // a.htm has been stored by now
      asked.notify_all();
      res.set_content("<body><p>无关</p></body>", "text/html; charset=utf-8");
    }
  });
  site.Start();
  ASSERT_TRUE(PrepareFolder(dir));
  {
    lanshan::store::Database db(dir + "/news.mdb");
    db.Execute("UPDATE sysset SET bk0=?, days=3, simnum=98", "自定义信息源");
    db.Execute("INSERT INTO clstab (cls) VALUES (?)", "期货");
    db.Execute("INSERT INTO keystrings (keyword, clsid, isvalid, source) VALUES (?, ?, 1, ?)", "甲醇",
               db.LastInsertId(), "全部");
    db.Execute("INSERT INTO websource (webname, website, newstype, idepth) VALUES (?, ?, ?, 1)", "甲站",
               site.Url("/site/index.htm"), "论坛");
  }

  const DaemonRun run = RunDaemonUntil(dir, mutex, asked, [&] { return afterArticle; });
  ASSERT_TRUE(run.ended) << run.printed;
  ASSERT_TRUE(run.reached) << run.printed;
  const std::string& seen = run.printed;
  EXPECT_NE(seen.find("[启动] webthread"), std::string::npos) << seen;
  lanshan::store::Database db(dir + "/news.mdb");
  EXPECT_EQ(
      db.QueryInt("SELECT count(*) FROM newstab WHERE userdefine=1 AND source=? AND newstype=? AND url=?",
                  "甲站", "论坛", site.Url("/site/a.htm")),
      1);
}

// The subscription line runs in the daemon: a second request for the
// subscribed page belongs to the next pass, so the first one has stored its item.
TEST(DaemonTest, RunsTheSubscriptionCrawler) {
  TempDir work;
  const std::string dir = work.File("app");
  std::mutex mutex;
  std::condition_variable asked;
  int pageRequests = 0;
  lanshan::net::testing::LocalServer site;
  site.Http().Get("/list.html", [&](const httplib::Request&, httplib::Response& res) {
    {
      std::lock_guard lock(mutex);
      ++pageRequests;
    }
    asked.notify_all();
    res.set_content("<body><a href=\"/a/1.html\">订阅页面上的新文章</a></body>", "text/html; charset=utf-8");
  });
  site.Start();
  ASSERT_TRUE(PrepareFolder(dir));
  {
    lanshan::store::Database db(dir + "/news.mdb");
    // Back to back: the second request must come in this pass's wake, not after the gap.
    db.Execute("UPDATE sysset SET days=3, OrderCjfs=?, crawlgap=0", "极速采集");
    db.Execute("INSERT INTO OrderTop (TopName, iord) VALUES (?, 2)", "财经");
    db.Execute("INSERT INTO OrderPage (webname, website, topid) VALUES (?, ?, ?)", "要闻",
               site.Url("/list.html"), db.LastInsertId());
  }

  const DaemonRun run = RunDaemonUntil(dir, mutex, asked, [&] { return pageRequests >= 2; });
  ASSERT_TRUE(run.ended) << run.printed;
  ASSERT_TRUE(run.reached) << run.printed;
  const std::string& seen = run.printed;
  EXPECT_NE(seen.find("[启动] orderthread"), std::string::npos) << seen;
  lanshan::store::Database db(dir + "/news.mdb");
  EXPECT_EQ(db.QueryInt("SELECT count(*) FROM blogstab WHERE source=? AND zt=0", "要闻"), 1);
}

TEST(DaemonTest, RefusesAFolderWithoutDatabase) {
  TempDir work;
  EXPECT_EQ(lanshan::testing::RunCli({"daemon", work.File("empty")}, work.File("")).exitCode, 1);
}

// Without DIR it works on the folder the window would use.
TEST(DaemonTest, WithoutFolderTakesTheProgramFolderOfTheWindow) {
  TempDir work;
  const std::string home = work.File("home");
  const auto run =
      lanshan::testing::RunCliCommand("daemon", work.File(""), "LANSHAN_HOME=" + ShellQuote(home));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.errors.find(home + "/news.mdb"), std::string::npos) << run.errors;
}

} // namespace

// lanshan-cli collect --line orderthread as a child process against a local
// subscribed page: each pass tells its counts, and a second pass stores
// nothing again.
#include "fixture_services.h"
#include "subscription_site.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>

extern char** environ;

namespace lanshan::collect {
namespace {

using testing::NewsFolder;
using testing::SubscriptionSite;

struct Outcome {
  int exitCode = -1;
  std::string errors;
};

Outcome RunCli(const std::vector<std::string>& arguments, const std::string& errorFile) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> args = {LANSHAN_CLI_PATH};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  Outcome outcome;
  const int rc = posix_spawn(&pid, LANSHAN_CLI_PATH, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return outcome;
  int status = 0;
  waitpid(pid, &status, 0);
  outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(errorFile);
  outcome.errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return outcome;
}

TEST(OrderCliTest, TwoPassesStoreEachLinkOnce) {
  SubscriptionSite site;
  NewsFolder folder;
  folder.Db().Execute("UPDATE sysset SET days=3, OrderCjfs=?", "极速采集");
  folder.Db().Execute("INSERT INTO OrderTop (TopName, iord) VALUES (?, 2)", "财经");
  const auto top = folder.Db().LastInsertId();
  folder.Db().Execute("INSERT INTO OrderPage (webname, website, topid) VALUES (?, ?, ?)", "要闻",
                      site.Url("/list.html"), top);
  site.Page("/list.html", testing::ListPage({{"/a/1.html", "第一条订阅新闻标题"},
                                             {"/a/2.html", "第二条订阅新闻标题"},
                                             {"/a/3.html", "短"}}));
  const std::string errors = folder.Path() + "errors.txt";
  const auto outcome = RunCli({"collect", folder.Path(), "--line", "orderthread", "--passes", "2"}, errors);
  EXPECT_EQ(outcome.exitCode, 0) << outcome.errors;
  EXPECT_NE(outcome.errors.find("pass 1: worked (asked 1, answered 1, stored 2)\n"), std::string::npos)
      << outcome.errors;
  EXPECT_NE(outcome.errors.find("pass 2: worked (asked 1, answered 1, stored 0)\n"), std::string::npos)
      << outcome.errors;
  auto db = folder.Open();
  EXPECT_EQ(db->QueryInt("SELECT count(*) FROM blogstab WHERE zt=0"), 2);
  EXPECT_NE(db->QueryText("SELECT cjdt FROM OrderPage"), "");
}

TEST(OrderCliTest, NoSubscribedPageEndsAfterOnePass) {
  NewsFolder folder;
  const std::string errors = folder.Path() + "errors.txt";
  const auto outcome = RunCli({"collect", folder.Path(), "--line", "orderthread", "--passes", "3"}, errors);
  EXPECT_EQ(outcome.exitCode, 0) << outcome.errors;
  EXPECT_EQ(outcome.errors, "pass 1: nothing to do (asked 0, answered 0, stored 0)\n");
}

} // namespace
} // namespace lanshan::collect

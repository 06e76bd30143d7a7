// Runs the real `lanshan-cli daemon` on a fresh program folder and ends it
// the way a service manager does.
#include "store/database.h"

#include "settings/temp_dir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

extern char** environ;

namespace {

constexpr char kRunningLine[] = "采集守护进程已运行";

std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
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
  const std::string init = Quote(LANSHAN_CLI_PATH) + " init " + Quote(dir) + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(init.c_str()), 0);
  {
    // Should a pass find work, every service points at a closed local port.
    std::ofstream ini(dir + "/news.ini", std::ios::binary | std::ios::trunc);
    ini << "[sys]\n[hosts]\n";
    for (const char* key :
         {"news360", "baidunews", "sinasearch", "sogou", "tieba", "baidu", "google", "bing"})
      ini << key << "=http://127.0.0.1:9\n";
  }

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

TEST(DaemonTest, RefusesAFolderWithoutDatabase) {
  TempDir work;
  const std::string command =
      Quote(LANSHAN_CLI_PATH) + " daemon " + Quote(work.File("empty")) + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

} // namespace

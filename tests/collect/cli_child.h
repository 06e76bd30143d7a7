#pragma once
// lanshan-cli run as a child process: its exit status and what it wrote.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace lanshan::collect::testing {

struct CliOutcome {
  int exitCode = -1;
  std::string output;
  std::string errors;
};

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Standard output and error go to out.txt and err.txt in `folder` (a path
// ending in "/") and are read back when the child has ended.
inline CliOutcome RunCli(const std::vector<std::string>& arguments, const std::string& folder) {
  const std::string outFile = folder + "out.txt", errFile = folder + "err.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> args = {LANSHAN_CLI_PATH};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  CliOutcome outcome;
  const int rc = posix_spawn(&pid, LANSHAN_CLI_PATH, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return outcome;
  int status = 0;
  waitpid(pid, &status, 0);
  outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  outcome.output = ReadWholeFile(outFile);
  outcome.errors = ReadWholeFile(errFile);
  return outcome;
}

} // namespace lanshan::collect::testing

#pragma once
// lanshan-cli run as a child process, the one way every suite runs it: its
// exit status and what it wrote. Standard output and error go to out.txt and
// err.txt of a scratch folder (a path ending in '/') and are read back when
// the child has ended. Needs LANSHAN_CLI_PATH.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace lanshan::testing {

struct CliResult {
  int exitCode = -1;
  std::string output;
  std::string errors;
};

inline std::string ReadFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline int ExitCodeOf(int status) {
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Starts the program without waiting: each argument is one word as it sees
// it, no shell in between; standard output and error go to the files named.
// The child's id, or -1.
inline pid_t StartCli(const std::vector<std::string>& arguments, const std::string& outFile = "/dev/null",
                      const std::string& errFile = "/dev/null") {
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
  const int rc = posix_spawn(&pid, LANSHAN_CLI_PATH, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

// The exit status of a started child, -1 when a signal ended it.
inline int WaitCli(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return ExitCodeOf(status);
}

inline CliResult RunCli(const std::vector<std::string>& arguments, const std::string& scratch) {
  const std::string out = scratch + "out.txt", err = scratch + "err.txt";
  const pid_t pid = StartCli(arguments, out, err);
  if (pid < 0) return {};
  const int exitCode = WaitCli(pid);
  return {exitCode, ReadFileText(out), ReadFileText(err)};
}

// One shell word, whatever the text holds.
inline std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// `arguments` is shell text, as users and scripts type it (quote values with
// ShellQuote); `environment` is put before the program, as in `NAME=value`.
inline CliResult RunCliCommand(const std::string& arguments, const std::string& scratch,
                               const std::string& environment = "") {
  const std::string out = scratch + "out.txt", err = scratch + "err.txt";
  const std::string command = environment + " " + ShellQuote(LANSHAN_CLI_PATH) + " " + arguments + " >" +
                              ShellQuote(out) + " 2>" + ShellQuote(err);
  return {ExitCodeOf(std::system(command.c_str())), ReadFileText(out), ReadFileText(err)};
}

// For fixtures that check the output after the exit status: RunIn keeps what
// the last command wrote in out_ and err_.
class CliOutput {
protected:
  int RunIn(const std::string& scratch, const std::string& arguments, const std::string& environment = "") {
    CliResult result = RunCliCommand(arguments, scratch, environment);
    out_ = std::move(result.output);
    err_ = std::move(result.errors);
    return result.exitCode;
  }
  std::string out_;
  std::string err_;
};

} // namespace lanshan::testing

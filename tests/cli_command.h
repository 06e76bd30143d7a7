#pragma once
// lanshan-cli run through the shell, as users and scripts type it: its exit
// status and what it wrote.

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace lanshan::testing {

struct CliResult {
  int exitCode = -1;
  std::string output;
  std::string errors;
};

// One shell word, whatever the text holds.
inline std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

inline std::string ReadFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// `arguments` is shell text (quote values with ShellQuote); standard output
// and error land in out.txt and err.txt of `scratch` (a folder ending in '/').
inline CliResult RunCliCommand(const std::string& arguments, const std::string& scratch) {
  const std::string out = scratch + "out.txt";
  const std::string err = scratch + "err.txt";
  const std::string command =
      ShellQuote(LANSHAN_CLI_PATH) + " " + arguments + " >" + ShellQuote(out) + " 2>" + ShellQuote(err);
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFileText(out), ReadFileText(err)};
}

} // namespace lanshan::testing

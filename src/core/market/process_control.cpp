#include "core/market/process_control.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace lanshan::market {

namespace {

// Records through the pipe: the middle child sends the grandchild's pid, the
// grandchild an errno when exec fails. Their order is not fixed; the pipe
// ends (close on exec) once both are done.
struct Report {
  enum Kind : int { Pid = 1, Error = 2 } kind;
  int value;
};

void WriteAll(int fd, const void* data, std::size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = ::write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
}

std::size_t ReadAll(int fd, void* data, std::size_t size) {
  char* bytes = static_cast<char*>(data);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = ::read(fd, bytes + done, size - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

// Only async-signal-safe calls from here on: the caller may run threads.
[[noreturn]] void RunGrandchild(int reportFd, char* const* argv) {
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  for (int signal : {SIGPIPE, SIGCHLD, SIGINT, SIGTERM, SIGHUP})
    ::signal(signal, SIG_DFL);
  ::setsid();
  ::execv(argv[0], argv);
  const Report failed{Report::Error, errno};
  WriteAll(reportFd, &failed, sizeof failed);
  ::_exit(127);
}

} // namespace

bool KillAtOnce(pid_t pid) {
  return pid > 0 && ::kill(pid, SIGKILL) == 0;
}

StartedProgram StartDetached(const std::string& program, const std::vector<std::string>& args) {
  std::vector<std::string> texts{program};
  texts.insert(texts.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& text : texts)
    argv.push_back(text.data());
  argv.push_back(nullptr);

  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return {0, std::strerror(errno)};
  const pid_t middle = ::fork();
  if (middle < 0) {
    const int error = errno;
    ::close(report[0]);
    ::close(report[1]);
    return {0, std::strerror(error)};
  }
  if (middle == 0) {
    ::close(report[0]);
    // Single-threaded now, but the fork handlers of libraries may wait for
    // locks that threads of the parent held: _Fork runs none.
    const pid_t grandchild = ::_Fork();
    if (grandchild == 0) RunGrandchild(report[1], argv.data());
    const Report started = grandchild < 0 ? Report{Report::Error, errno} : Report{Report::Pid, grandchild};
    WriteAll(report[1], &started, sizeof started);
    ::_exit(0);
  }
  ::close(report[1]);
  while (::waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
  }
  pid_t pid = 0;
  int error = 0;
  for (Report record; ReadAll(report[0], &record, sizeof record) == sizeof record;) {
    if (record.kind == Report::Pid) pid = record.value;
    if (record.kind == Report::Error) error = record.value;
  }
  ::close(report[0]);
  if (error != 0 || pid <= 0) return {0, std::strerror(error != 0 ? error : ECHILD)};
  return {pid, {}};
}

} // namespace lanshan::market

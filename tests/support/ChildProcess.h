#pragma once

// Forked children for the tests: run some code apart, as an unprivileged
// user (root passes through permission bits), or with its output captured.
#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace ombrelux::launcher::testing {

// The user the permission cases run as when the tests run as root.
inline constexpr uid_t kUnprivilegedId = 65534;

// Drops every group and takes kUnprivilegedId as user and group; false when
// the system refuses, as it does for a caller that is not root.
inline bool BecomeUnprivileged() {
  return ::setgroups(0, nullptr) == 0 && ::setresgid(kUnprivilegedId, kUnprivilegedId, kUnprivilegedId) == 0 &&
         ::setresuid(kUnprivilegedId, kUnprivilegedId, kUnprivilegedId) == 0;
}

// Texts as execve takes them: pointers into `texts`, then a null pointer.
inline std::vector<char*> NullTerminated(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Everything that can still be read from `fd` until its end.
inline std::string ReadToEnd(int fd) {
  std::string text;
  char buffer[512];
  ssize_t got;
  while ((got = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(got));
  return text;
}

// Runs `body` in a forked child and gives its wait status.
inline int RunInChild(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(body());
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

// Runs `body` in a forked child, as an unprivileged user when the tests run
// as root; gives its exit status, or -1 when the child did not exit normally.
inline int RunUnprivileged(const std::function<int()>& body) {
  const int status = RunInChild([&] {
    if (::geteuid() == 0 && !BecomeUnprivileged()) return 125;
    return body();
  });
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A child's exit status (or -1 after a signal) and what it wrote on its
// standard output and error.
struct ChildResult {
  int exitStatus;
  std::string output;
};

// Runs `body` in a forked child whose standard output and error go into one pipe.
inline ChildResult RunCaptured(const std::function<int()>& body) {
  int output[2];
  if (::pipe(output) != 0) return {-2, ""};
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(output[1], 1);
    ::dup2(output[1], 2);
    ::close(output[0]);
    ::close(output[1]);
    ::_exit(body());
  }
  ::close(output[1]);
  std::string text = ReadToEnd(output[0]);
  ::close(output[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

}  // namespace ombrelux::launcher::testing

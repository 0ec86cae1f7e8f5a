#include "launcher/SpawnHost.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "launcher/SystemCalls.h"

namespace ombrelux::launcher {
namespace {

constexpr int kHighestSignal = 64;

// Runs in the vfork child, in the launcher's memory while the launcher's
// thread is suspended: only raw calls, no allocation, no exception, no return.
[[noreturn]] void ExecuteInChild(const SpawnRequest& request, const sigset_t& savedMask, bool ignoreChildEnd,
                                 int statusWriteEnd) noexcept {
  // The launcher's handler functions mean nothing in the host; ignored
  // signals stay ignored and defaults stay defaults.
  for (int signalNumber = 1; signalNumber <= kHighestSignal; ++signalNumber) {
    if (signalNumber == SIGKILL || signalNumber == SIGSTOP) continue;
    struct sigaction current;
    if (::sigaction(signalNumber, nullptr, &current) != 0) continue;
    if (current.sa_handler == SIG_DFL || current.sa_handler == SIG_IGN) continue;
    struct sigaction standard = {};
    standard.sa_handler = SIG_DFL;
    ::sigaction(signalNumber, &standard, nullptr);
  }
  // The host starts with SIGCHLD ignored when the launcher was started so.
  if (ignoreChildEnd) {
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGCHLD, &ignore, nullptr);
  }
  ::pthread_sigmask(SIG_SETMASK, &savedMask, nullptr);
  ::execve(request.path, request.argumentVector, request.environmentVector);
  int error = errno;
  // Four bytes into a pipe are written at once; the parent reads them.
  if (statusWriteEnd >= 0) WriteAll(statusWriteEnd, &error, sizeof error);
  ::_exit(error != 0 ? error : 1);
}

// Reads the child's error number; false at end of file, which means the
// close-on-exec write end went away with a successful execve.
bool ReadChildError(int statusReadEnd, int& error) noexcept {
  char* bytes = reinterpret_cast<char*>(&error);
  std::size_t received = 0;
  while (received < sizeof error) {
    const ssize_t count =
        RetryOnInterrupt([&] { return ::read(statusReadEnd, bytes + received, sizeof error - received); });
    if (count <= 0) break;
    received += static_cast<std::size_t>(count);
  }
  return received == sizeof error;
}

// An ignored SIGCHLD makes the system discard the host's status, so the
// wait could never read it: the launcher takes the default for itself.
bool TakeDefaultChildEnd() noexcept {
  struct sigaction current;
  if (::sigaction(SIGCHLD, nullptr, &current) != 0 || current.sa_handler != SIG_IGN) return false;
  struct sigaction standard = {};
  standard.sa_handler = SIG_DFL;
  ::sigaction(SIGCHLD, &standard, nullptr);
  return true;
}

}  // namespace

SpawnOutcome SpawnHost(const SpawnRequest& request) noexcept {
  const bool ignoreChildEnd = TakeDefaultChildEnd();

  // The start can do without the pipe when no descriptor is left.
  int statusPipe[2] = {-1, -1};
  if (::pipe2(statusPipe, O_CLOEXEC) != 0) statusPipe[0] = statusPipe[1] = -1;

  // With every signal blocked, no handler of the launcher runs in the child.
  sigset_t all;
  sigset_t savedMask;
  ::sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &savedMask);
  pid_t child = ::vfork();
  if (child == 0) ExecuteInChild(request, savedMask, ignoreChildEnd, statusPipe[1]);
  // The child shares errno with this thread: read it only when no child ran.
  const int forkError = child < 0 ? errno : 0;
  ::pthread_sigmask(SIG_SETMASK, &savedMask, nullptr);

  if (statusPipe[1] >= 0) ::close(statusPipe[1]);
  if (child < 0) {
    if (statusPipe[0] >= 0) ::close(statusPipe[0]);
    return SpawnOutcome{-1, forkError};
  }
  int childError = 0;
  bool failed = statusPipe[0] >= 0 && ReadChildError(statusPipe[0], childError);
  if (statusPipe[0] >= 0) ::close(statusPipe[0]);
  if (!failed) return SpawnOutcome{child, 0};
  // Collected here, so a failed start leaves no zombie behind.
  RetryOnInterrupt([&] { return ::waitpid(child, nullptr, 0); });
  return SpawnOutcome{-1, childError};
}

}  // namespace ombrelux::launcher

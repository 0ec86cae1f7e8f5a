#include "launcher/HostProcess.h"

#include <errno.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "launcher/Errors.h"
#include "launcher/ExecVectors.h"
#include "launcher/FormatStartError.h"
#include "launcher/ResolveHostPath.h"
#include "launcher/SpawnHost.h"
#include "launcher/SystemCalls.h"
#include "launcher/SystemErrors.h"
#include "launcher/WaitStatus.h"

extern char** environ;

namespace ombrelux::launcher {
namespace {

constexpr const char* kDirectoryErrorText = "The host's path names a directory; it must name an executable file.";

}  // namespace

HostProcess HostProcess::Start(const HostStartInfo& startInfo) {
  std::optional<std::string> resolvedPath = ResolveHostPath(startInfo.Path);
  std::vector<char*> argumentVector = BuildArgumentVector(startInfo.Path, startInfo.Arguments);
  std::vector<char*> environmentVector = BuildEnvironmentVector(environ);

  if (!resolvedPath) throw FormatStartError(ENOENT, startInfo.Path);
  const std::string& path = *resolvedPath;
  if (IsDirectory(path.c_str())) throw ProcessStartError(kDirectoryErrorText, 0);
  if (::access(path.c_str(), X_OK) != 0) throw FormatStartError(errno, path);

  SpawnOutcome outcome = SpawnHost(SpawnRequest{path.c_str(), argumentVector.data(), environmentVector.data()});
  if (outcome.processId < 0) throw FormatStartError(outcome.errorNumber, path);
  return HostProcess(outcome.processId);
}

void HostProcess::WaitForExit() {
  if (ended_) return;
  // As process 1 the launcher inherits orphaned descendants of the host:
  // it collects them too, so that none lingers as a zombie.
  const pid_t awaited = ::getpid() == 1 ? -1 : processId_;
  int status = 0;
  for (;;) {
    pid_t collected = RetryOnInterrupt([&] { return ::waitpid(awaited, &status, 0); });
    if (collected == processId_) break;
    if (collected < 0) ThrowSystemError(errno);
  }
  exitCode_ = DecodeWaitStatus(status);
  ended_ = true;
}

}  // namespace ombrelux::launcher

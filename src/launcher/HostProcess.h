#pragma once

#include <sys/types.h>

#include "launcher/HostStartInfo.h"

namespace ombrelux::launcher {

// The launcher's handle on the host while it runs as the launcher's child.
// It holds nothing but the child's process id: no descriptor, no thread.
class HostProcess {
 public:
  // Executes the host directly (no shell) with argument 0 set to `Path`,
  // the launcher's environment, working directory, standard streams and
  // signal mask. Returns once the child runs the host program; raises
  // ProcessStartError, or the error of a working directory that cannot be
  // read, when it cannot. A failed start leaves no child and no descriptor.
  static HostProcess Start(const HostStartInfo& startInfo);

  // Blocks, without a time limit, until the host has ended; at once when it
  // already has. Raises InputOutputError when the system cannot wait for it.
  void WaitForExit();

  // The host's exit status after a normal end, 128 + N after signal N.
  // Meaningful only once WaitForExit has returned.
  int ExitCode() const noexcept { return exitCode_; }

  // Releases the handle; the host itself is left alone, running or not.
  // The handle holds only the process id, so there is nothing to free.
  void Close() noexcept {}

 private:
  explicit HostProcess(pid_t processId) noexcept : processId_(processId) {}

  pid_t processId_;
  bool ended_ = false;
  int exitCode_ = 0;
};

}  // namespace ombrelux::launcher

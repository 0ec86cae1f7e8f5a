#pragma once

#include <sys/types.h>

namespace ombrelux::launcher {

// What the vfork child needs, prepared entirely before the fork.
struct SpawnRequest {
  const char* path;
  char* const* argumentVector;
  char* const* environmentVector;
};

// The result of a spawn: the child's process id, or no child (-1) and the
// error number of vfork or of the child's failed execve.
struct SpawnOutcome {
  pid_t processId;
  int errorNumber;
};

// Creates a child that executes `request.path` with vfork and execve. Returns
// once the child runs the new program or has failed; a child whose execve
// failed has been collected. Without a free descriptor for the exec-status
// pipe the child's failure cannot be seen here: it then ends with its error
// number as exit status. Allocates nothing and throws nothing.
SpawnOutcome SpawnHost(const SpawnRequest& request) noexcept;

}  // namespace ombrelux::launcher

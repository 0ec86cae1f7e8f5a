#pragma once

#include <sys/types.h>

#include <span>

namespace ombrelux::launcher {

// Whether the launcher may execute the file a candidate of the PATH search
// names (stat follows links; a directory or a failing stat gives no).
bool IsExecutableFile(const char* candidate);

// Who asks: the effective ids and the supplementary groups.
struct ProcessIdentity {
  uid_t effectiveUser;
  gid_t effectiveGroup;
  std::span<const gid_t> supplementaryGroups;
};

// The execute-permission rules on a file's mode and owner, without the
// system: all three execute bits or none decide alone; then the super-user
// may; then the owner's bit for the owner; then the group bit when it equals
// the others bit; else the group bit for a member of the file's group and
// the others bit for anyone else.
bool MayExecute(mode_t mode, uid_t fileOwner, gid_t fileGroup, const ProcessIdentity& identity);

}  // namespace ombrelux::launcher

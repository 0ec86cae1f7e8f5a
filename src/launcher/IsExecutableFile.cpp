#include "launcher/IsExecutableFile.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace ombrelux::launcher {
namespace {

// The supplementary groups; room for 64 ids, doubled while the call says
// EINVAL (too little room). Any other failure counts as no groups.
std::vector<gid_t> SupplementaryGroups() {
  std::vector<gid_t> groups(64);
  for (;;) {
    int count = ::getgroups(static_cast<int>(groups.size()), groups.data());
    if (count >= 0) {
      groups.resize(static_cast<std::size_t>(count));
      return groups;
    }
    if (errno != EINVAL) return {};
    groups.resize(groups.size() * 2);
  }
}

}  // namespace

bool MayExecute(mode_t mode, uid_t fileOwner, gid_t fileGroup, const ProcessIdentity& identity) {
  const mode_t executeBits = mode & (S_IXUSR | S_IXGRP | S_IXOTH);
  if (executeBits == (S_IXUSR | S_IXGRP | S_IXOTH)) return true;
  if (executeBits == 0) return false;
  if (identity.effectiveUser == 0) return true;
  if (identity.effectiveUser == fileOwner) return (mode & S_IXUSR) != 0;
  const bool groupBit = (mode & S_IXGRP) != 0;
  const bool othersBit = (mode & S_IXOTH) != 0;
  if (groupBit == othersBit) return groupBit;
  const bool member =
      identity.effectiveGroup == fileGroup ||
      std::find(identity.supplementaryGroups.begin(), identity.supplementaryGroups.end(), fileGroup) !=
          identity.supplementaryGroups.end();
  return member ? groupBit : othersBit;
}

bool IsExecutableFile(const char* candidate) {
  struct stat status;
  if (::stat(candidate, &status) != 0 || S_ISDIR(status.st_mode)) return false;
  std::vector<gid_t> groups = SupplementaryGroups();
  return MayExecute(status.st_mode, status.st_uid, status.st_gid, ProcessIdentity{::geteuid(), ::getegid(), groups});
}

}  // namespace ombrelux::launcher

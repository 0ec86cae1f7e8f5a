#include "launcher/log/OpenLogDirectory.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "launcher/Errors.h"
#include "launcher/JoinPath.h"
#include "launcher/SystemCalls.h"
#include "launcher/SystemErrors.h"
#include "launcher/log/NormalizePath.h"
#include "launcher/log/TrustedWalk.h"

namespace ombrelux::launcher {

namespace {

constexpr int kLevels = 3;  // ORVA, logs and app

// Where the names below the working directory begin in `path`, or npos when
// the path does not lie in it; also for the working directory "/", which is
// the folder a walk from "/" starts in anyway. (std::mismatch and not a string comparison:
// that would bring memcmp into the launcher, one more name for the loader
// at every start.)
std::size_t BelowWorkingDirectory(const std::string& path, const std::string& workingDirectory) {
  const auto [inPath, inWorkingDirectory] =
      std::mismatch(path.begin(), path.end(), workingDirectory.begin(), workingDirectory.end());
  if (inWorkingDirectory != workingDirectory.end()) return std::string::npos;
  if (inPath == path.end()) return path.size();
  return *inPath == '/' ? workingDirectory.size() + 1 : std::string::npos;
}

}  // namespace

OpenedLogDirectory OpenLogDirectory(std::string_view logDirectory) {
  const bool relative = logDirectory.empty() || logDirectory.front() != '/';
  const std::string workingDirectory = relative ? CurrentDirectory() : std::string();
  OpenedLogDirectory opened{
      NormalizePath(relative ? JoinPath(workingDirectory, logDirectory) : std::string(logDirectory)),
      FileDescriptor(-1)};
  const std::string& path = opened.path;
  // The walk opens one name at a time, so it would accept a path longer
  // than the system takes at once; such a path is refused as before.
  if (path.size() >= PATH_MAX) ThrowSystemError(ENAMETOOLONG, path);

  // What lies in the working directory is walked from the folder itself, not
  // from its name, which another user may meanwhile give to another folder.
  const std::size_t below = relative ? BelowWorkingDirectory(path, workingDirectory) : std::string::npos;
  const bool fromWorkingDirectory = below != std::string::npos;
  std::size_t at = fromWorkingDirectory ? below : 1;
  opened.folder = FileDescriptor(RetryOnInterrupt(
      [&] { return ::open(fromWorkingDirectory ? "." : "/", O_PATH | O_DIRECTORY | O_CLOEXEC); }));
  if (opened.folder.Get() < 0) ThrowSystemError(errno, fromWorkingDirectory ? workingDirectory : "/");

  std::size_t levelsFrom = path.size();  // where the first level begins
  for (int level = 0; level < kLevels && levelsFrom > 0; ++level) levelsFrom = path.find_last_of('/', levelsFrom - 1);
  ++levelsFrom;

  TrustedWalk walk;
  while (at < path.size()) {
    std::size_t end = path.find('/', at);
    if (end == std::string::npos) end = path.size();
    const std::string_view shownPath = std::string_view(path).substr(0, end);
    const TrustedWalk::Owner owner = at >= levelsFrom ? TrustedWalk::Owner::kUserOrRoot : TrustedWalk::Owner::kAnyone;
    TrustedWalk::Folder next =
        walk.OpenFolder(opened.folder.Get(), path.substr(at, end - at), owner, TrustedWalk::Missing::kCreated, shownPath);
    if (next.descriptor.Get() < 0) {
      if (end == path.size()) {
        throw InputOutputError("The path '" + path + "' exists and is not a directory.", EEXIST);
      }
      // Nothing below a name that is not a folder can be created.
      ThrowSystemError(owner == TrustedWalk::Owner::kAnyone ? next.absence : ENOTDIR, std::string(shownPath));
    }
    opened.folder = std::move(next.descriptor);
    at = end + 1;
  }
  return opened;
}

}  // namespace ombrelux::launcher

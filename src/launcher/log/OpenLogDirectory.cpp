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

// The length of the path of the deepest folder that two absolute, normalised
// folder paths share, the root written as "" ("/a/b" and "/a/c" share "/a").
// (std::mismatch and not a string comparison: that would bring memcmp into
// the launcher, one more name for the loader at every start.)
std::size_t SharedFolder(std::string_view first, std::string_view second) {
  const auto [inFirst, inSecond] = std::mismatch(first.begin(), first.end(), second.begin(), second.end());
  const std::size_t shared = static_cast<std::size_t>(inFirst - first.begin());
  const bool firstEnds = inFirst == first.end() || *inFirst == '/';
  const bool secondEnds = inSecond == second.end() || *inSecond == '/';
  return firstEnds && secondEnds ? shared : first.substr(0, shared).rfind('/');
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

  std::size_t levelsFrom = path.size();  // where the first level begins
  for (int level = 0; level < kLevels && levelsFrom > 0; ++level) levelsFrom = path.find_last_of('/', levelsFrom - 1);
  ++levelsFrom;

  // A relative directory is reached from the working directory itself, not
  // from its name, which another user may meanwhile give to another folder:
  // up by "..", which leads to the real parent whatever the names above say
  // now, as far as the folder it shares with the base (the folder that holds
  // ORVA), and down from there by name. An absolute one from "/".
  std::size_t at = 1;  // where the names to walk down begin
  opened.folder = FileDescriptor(
      RetryOnInterrupt([&] { return ::open(relative ? "." : "/", O_PATH | O_DIRECTORY | O_CLOEXEC); }));
  if (opened.folder.Get() < 0) ThrowSystemError(errno, relative ? workingDirectory : "/");
  if (relative) {
    const std::string_view working = workingDirectory.size() > 1 ? workingDirectory : std::string_view();
    const std::size_t shared = SharedFolder(working, std::string_view(path).substr(0, levelsFrom - 1));
    for (std::size_t up = working.size(); up > shared;) {
      up = working.rfind('/', up - 1);
      opened.folder = FileDescriptor(RetryOnInterrupt(
          [&] { return ::openat(opened.folder.Get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC); }));
      if (opened.folder.Get() < 0) ThrowSystemError(errno, up > 0 ? std::string(working.substr(0, up)) : "/");
    }
    at = shared + 1;
  }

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

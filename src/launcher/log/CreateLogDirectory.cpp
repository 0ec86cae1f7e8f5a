#include <sys/stat.h>

#include <cerrno>
#include <vector>

#include "launcher/Errors.h"
#include "launcher/JoinPath.h"
#include "launcher/SystemCalls.h"
#include "launcher/SystemErrors.h"
#include "launcher/log/LauncherLog.h"
#include "launcher/log/NormalizePath.h"

namespace ombrelux::launcher {

namespace {

constexpr mode_t kFolderMode = 0777;  // less the file-creation mask

// 0, or the error number of a mkdir that did not create the folder.
int MakeFolder(const std::string& path) {
  return RetryOnInterrupt([&] { return ::mkdir(path.c_str(), kFolderMode); }) == 0 ? 0 : errno;
}

// Something other than a folder stands where the log directory should be.
[[noreturn]] void ThrowNotADirectory(const std::string& path) {
  throw InputOutputError("The path '" + path + "' exists and is not a directory.", EEXIST);
}

}  // namespace

// Another launcher may create any level at the same moment: an existing
// level is accepted on the way down, and the log directory itself when it
// is a directory (a link to one included).
std::string LauncherLog::CreateLogDirectory(std::string_view logDirectory) {
  const std::string path = NormalizePath(
      !logDirectory.empty() && logDirectory.front() == '/' ? std::string(logDirectory)
                                                           : JoinPath(CurrentDirectory(), logDirectory));
  int error = MakeFolder(path);
  if (error == 0) return path;
  if (error == EEXIST) {
    if (IsDirectory(path.c_str())) return path;
    ThrowNotADirectory(path);
  }
  if (error != ENOENT) ThrowSystemError(error, path);

  // Walk up to the highest missing level; `missing` ends up ordered from
  // the lowest missing level (the parent) to the highest.
  std::vector<std::size_t> missing;
  std::size_t end = path.find_last_of('/');
  while (end != 0 && end != std::string::npos) {
    const std::string level = path.substr(0, end);
    error = MakeFolder(level);
    if (error == 0 || error == EEXIST) break;
    if (error != ENOENT) ThrowSystemError(error, level);
    missing.push_back(end);
    end = level.find_last_of('/');
  }

  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    const std::string level = path.substr(0, *it);
    error = MakeFolder(level);
    if (error != 0 && error != EEXIST) ThrowSystemError(error, level);
  }
  error = MakeFolder(path);
  if (error == EEXIST) {
    if (IsDirectory(path.c_str())) return path;
    ThrowNotADirectory(path);
  }
  if (error != 0) ThrowSystemError(error, path);
  return path;
}

}  // namespace ombrelux::launcher

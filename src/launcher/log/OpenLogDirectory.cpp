#include "launcher/log/OpenLogDirectory.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <string_view>
#include <vector>

#include "launcher/Errors.h"
#include "launcher/SystemCalls.h"
#include "launcher/SystemErrors.h"
#include "launcher/log/TrustedWalk.h"

namespace ombrelux::launcher {

namespace {

constexpr int kLevels = 3;  // ORVA, logs and app below the base

// 0, or the error number of a mkdir that did not create the folder.
int MakeFolder(const std::string& path) {
  return RetryOnInterrupt([&] { return ::mkdir(path.c_str(), TrustedWalk::kFolderMode); }) == 0 ? 0 : errno;
}

// Creates the missing base and every missing folder above it: walks up to
// the highest missing level, then creates from there down. A level that
// exists, or that another launcher creates at the same moment, is accepted;
// whether the base is a folder is found out when it is opened.
void CreateBase(const std::string& base) {
  std::vector<std::size_t> missing;  // ends of the missing levels, lowest first
  for (std::size_t end = base.size(); end != 0 && end != std::string::npos; end = base.find_last_of('/', end - 1)) {
    const int error = MakeFolder(base.substr(0, end));
    if (error == 0 || error == EEXIST) break;
    if (error != ENOENT) ThrowSystemError(error, base.substr(0, end));
    missing.push_back(end);
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    const std::string level = base.substr(0, *it);
    const int error = MakeFolder(level);
    if (error != 0 && error != EEXIST) ThrowSystemError(error, level);
  }
}

FileDescriptor OpenBase(const std::string& base, LevelCreation creation) {
  const auto open = [&] { return RetryOnInterrupt([&] { return ::open(base.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC); }); };
  FileDescriptor folder(open());
  if (folder.Get() < 0 && errno == ENOENT && creation == LevelCreation::kCreateMissing) {
    CreateBase(base);
    folder = FileDescriptor(open());
  }
  if (folder.Get() < 0) ThrowSystemError(errno, base);
  return folder;
}

}  // namespace

FileDescriptor OpenLogDirectory(const std::string& logDirectory, LevelCreation creation) {
  // The walk opens one name at a time, so it would accept a path longer
  // than the system takes at once; such a path is refused as before.
  if (logDirectory.size() >= PATH_MAX) ThrowSystemError(ENAMETOOLONG, logDirectory);

  std::size_t baseEnd = logDirectory.size();
  for (int level = 0; level < kLevels && baseEnd > 0; ++level) baseEnd = logDirectory.find_last_of('/', baseEnd - 1);
  FileDescriptor folder = OpenBase(baseEnd == 0 ? std::string("/") : logDirectory.substr(0, baseEnd), creation);

  TrustedWalk walk;
  const TrustedWalk::Use use =
      creation == LevelCreation::kCreateMissing ? TrustedWalk::Use::kNewLevel : TrustedWalk::Use::kLevel;
  for (std::size_t at = baseEnd + 1; at < logDirectory.size();) {
    std::size_t end = logDirectory.find('/', at);
    if (end == std::string::npos) end = logDirectory.size();
    const std::string_view levelPath = std::string_view(logDirectory).substr(0, end);
    TrustedWalk::Folder level = walk.OpenFolder(folder.Get(), logDirectory.substr(at, end - at), use, levelPath);
    if (level.descriptor.Get() < 0) {
      if (end == logDirectory.size()) {
        throw InputOutputError("The path '" + logDirectory + "' exists and is not a directory.", EEXIST);
      }
      // Nothing below a level that is not a folder can be created.
      ThrowSystemError(ENOTDIR, std::string(levelPath));
    }
    folder = std::move(level.descriptor);
    at = end + 1;
  }
  return folder;
}

}  // namespace ombrelux::launcher

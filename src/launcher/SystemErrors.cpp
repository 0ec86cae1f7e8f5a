#include "launcher/SystemErrors.h"

#include <sys/stat.h>

#include <cerrno>

#include "launcher/Errors.h"
#include "launcher/SystemCalls.h"

namespace ombrelux::launcher {

namespace {

bool ParentIsDirectory(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return true;  // the working directory
  const std::string parent = slash == 0 ? std::string("/") : path.substr(0, slash);
  struct stat status {};
  return ::stat(parent.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

void ThrowFileSystemError(int errorNumber, const std::string& path) {
  switch (errorNumber) {
    case ENOENT:
      if (ParentIsDirectory(path)) throw MissingFileError("Could not find file '" + path + "'.", errorNumber);
      throw MissingDirectoryError("Could not find a part of the path '" + path + "'.", errorNumber);
    case ENOTDIR:
      throw MissingDirectoryError("Could not find a part of the path '" + path + "'.", errorNumber);
    case EACCES:
    case EPERM:
    case EISDIR:
      throw AccessDeniedError("Access to the path '" + path + "' is denied.", errorNumber);
    case ENAMETOOLONG:
      throw PathTooLongError("The path '" + path + "' is too long, or a component of it is too long.", errorNumber);
    default:
      throw InputOutputError(SystemMessage(errorNumber) + " : '" + path + "'", errorNumber);
  }
}

}  // namespace ombrelux::launcher

#pragma once

#include <string>

namespace ombrelux::launcher {

// Raises the error kind of a failed mkdir or open on `path`:
// ENOENT: MissingFileError when the parent folder of `path` exists, else
//   MissingDirectoryError; ENOTDIR: MissingDirectoryError;
// EACCES, EPERM, EISDIR: AccessDeniedError; ENAMETOOLONG: PathTooLongError;
// any other number: InputOutputError carrying it.
[[noreturn]] void ThrowFileSystemError(int errorNumber, const std::string& path);

}  // namespace ombrelux::launcher

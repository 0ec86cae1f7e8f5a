#pragma once

#include <string>

namespace ombrelux::launcher {

// Raises the error kind of a failed system call on `path`, chosen by its
// error number in one table:
// ENOENT: MissingFileError when the parent folder of `path` exists, else
//   MissingDirectoryError; ENOTDIR: MissingDirectoryError;
// EACCES, EPERM, EISDIR: AccessDeniedError; ENAMETOOLONG: PathTooLongError;
// EFBIG: ArgumentOutOfRangeError; any other number: InputOutputError.
// Every error carries the number, and its text names the path.
[[noreturn]] void ThrowSystemError(int errorNumber, const std::string& path);

// The same for a call that concerns no named path, such as reading the
// working directory: ENOENT: MissingFileError; EACCES: AccessDeniedError;
// ENAMETOOLONG: PathTooLongError; any other number: InputOutputError.
[[noreturn]] void ThrowSystemError(int errorNumber);

}  // namespace ombrelux::launcher

#pragma once

#include <cerrno>
#include <cstddef>
#include <string>

// The one place where system calls are wrapped: interrupted calls, short
// writes, the system's message texts and the working directory.
namespace ombrelux::launcher {

// Repeats a call that returns -1 with errno EINTR.
template <class Call>
auto RetryOnInterrupt(Call call) {
  for (;;) {
    auto result = call();
    if (!(result == -1 && errno == EINTR)) return result;
  }
}

// Writes all `size` bytes, continuing after short writes and repeating
// interrupted ones. Returns 0, or the error number of the failing write
// (EIO when the system accepted nothing without saying why). Allocates
// nothing and throws nothing, so a vfork child may call it.
int WriteAll(int fd, const void* data, std::size_t size) noexcept;

// The system's untranslated message for an error number (strerror_r).
std::string SystemMessage(int errorNumber);

// The current working directory (getcwd, growing the room on ERANGE).
// Throws MissingFileError (ENOENT), AccessDeniedError (EACCES),
// PathTooLongError (ENAMETOOLONG) or InputOutputError (any other number).
std::string CurrentDirectory();

}  // namespace ombrelux::launcher

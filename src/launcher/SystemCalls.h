#pragma once

#include <cerrno>
#include <cstddef>
#include <string>

// The one place where system calls are wrapped: interrupted calls, short
// writes, the system's message texts, the working directory and the test
// for a directory. Failed calls become error kinds in SystemErrors.h.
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
// Throws the error kind of getcwd's error number (ThrowSystemError).
std::string CurrentDirectory();

// Whether `path` names a directory. stat follows links, so a link to a
// directory counts; a path that cannot be examined does not.
bool IsDirectory(const char* path);

}  // namespace ombrelux::launcher

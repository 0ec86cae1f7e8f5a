#include "launcher/SystemCalls.h"

#include <string.h>
#include <unistd.h>

#include <vector>

#include "launcher/Errors.h"

namespace ombrelux::launcher {

int WriteAll(int fd, const void* data, std::size_t size) noexcept {
  const char* next = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t written = ::write(fd, next, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (written == 0) return EIO;
    next += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}

std::string SystemMessage(int errorNumber) {
  char buffer[1024];
  buffer[0] = '\0';
  // The GNU variant returns a pointer that may or may not be the buffer.
  const char* text = ::strerror_r(errorNumber, buffer, sizeof buffer);
  return text != nullptr ? std::string(text) : std::string(buffer);
}

std::string CurrentDirectory() {
  std::vector<char> room(256);
  for (;;) {
    if (::getcwd(room.data(), room.size()) != nullptr) return std::string(room.data());
    int error = errno;
    switch (error) {
      case ERANGE:
        room.resize(room.size() * 2);
        continue;
      case ENOENT:
        throw MissingFileError("Unable to find the specified file.", error);
      case EACCES:
        throw AccessDeniedError("Access to the path is denied.", error);
      case ENAMETOOLONG:
        throw PathTooLongError(
            "The specified file name or path is too long, or a component of the specified path is too long.",
            error);
      default:
        throw InputOutputError(SystemMessage(error), error);
    }
  }
}

}  // namespace ombrelux::launcher

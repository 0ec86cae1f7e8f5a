#include "launcher/SystemCalls.h"

#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "launcher/SystemErrors.h"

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
    if (errno != ERANGE) ThrowSystemError(errno);
    room.resize(room.size() * 2);
  }
}

bool IsDirectory(const char* path) {
  struct stat status {};
  return ::stat(path, &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace ombrelux::launcher

#pragma once

#include <unistd.h>

namespace ombrelux::launcher {

// Owns one open descriptor and closes it on every way out. A failed or
// interrupted close is ignored: what was written has been handed over.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int Get() const noexcept { return fd_; }

 private:
  int fd_;
};

}  // namespace ombrelux::launcher

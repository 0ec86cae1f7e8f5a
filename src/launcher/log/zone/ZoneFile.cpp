#include "launcher/log/zone/ZoneFile.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "launcher/FileDescriptor.h"
#include "launcher/SystemCalls.h"

namespace ombrelux::launcher {

ZoneFileContent ReadZoneFile(const std::string& path) {
  const ZoneFileContent kAbsent{ZoneFileContent::State::kAbsent, {}};
  const ZoneFileContent kRefused{ZoneFileContent::State::kRefused, {}};
  // O_NONBLOCK: opening a FIFO without a writer must not wait for one.
  const FileDescriptor file(
      RetryOnInterrupt([&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY); }));
  if (file.Get() < 0) return kAbsent;
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0 || S_ISDIR(status.st_mode)) return kAbsent;
  if (!S_ISREG(status.st_mode)) return kRefused;
  if (status.st_size < 0 || static_cast<uint64_t>(status.st_size) > kMaxZoneFileBytes) return kRefused;

  // Read to the end rather than trust the size: the file may change under
  // us, and some regular files report a size of 0. One byte of room beyond
  // the limit tells a file that grew too long.
  std::vector<unsigned char> content(static_cast<std::size_t>(status.st_size) + 1);
  std::size_t filled = 0;
  for (;;) {
    if (filled == content.size()) {
      if (content.size() > kMaxZoneFileBytes) return kRefused;
      content.resize(std::min(content.size() * 2 + 4096, kMaxZoneFileBytes + 1));
    }
    const ssize_t got =
        RetryOnInterrupt([&] { return ::read(file.Get(), content.data() + filled, content.size() - filled); });
    if (got < 0) return kAbsent;
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  content.resize(filled);
  return ZoneFileContent{ZoneFileContent::State::kRead, std::move(content)};
}

}  // namespace ombrelux::launcher

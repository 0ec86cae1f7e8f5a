#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <new>
#include <vector>

#include "launcher/log/LauncherLog.h"

namespace ombrelux::launcher {

namespace {
constexpr std::size_t kFirstBufferSize = 256;
// A user-database entry larger than this is taken as a failed lookup.
constexpr std::size_t kLargestBufferSize = std::size_t{1} << 20;

std::string HomeFromUserDatabase() {
  std::vector<char> buffer;
  std::size_t size = kFirstBufferSize;
  for (;;) {
    try {
      buffer.resize(size);
    } catch (const std::bad_alloc&) {
      return {};
    }
    passwd entry{};
    passwd* found = nullptr;
    const int error = ::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found);
    if (error == EINTR) continue;
    if (error == ERANGE && size < kLargestBufferSize) {
      size *= 2;
      continue;
    }
    if (error != 0 || found == nullptr || found->pw_dir == nullptr) return {};
    return found->pw_dir;
  }
}
}  // namespace

std::string LauncherLog::ResolveHomeDirectory() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return home;
  std::string fromDatabase = HomeFromUserDatabase();
  if (!fromDatabase.empty()) return fromDatabase;
  return "/";
}

}  // namespace ombrelux::launcher

#include "launcher/ResolveHostPath.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <string_view>

#include "launcher/IsExecutableFile.h"
#include "launcher/JoinPath.h"
#include "launcher/SystemCalls.h"

namespace ombrelux::launcher {
namespace {

// Something other than a directory is there. A link that leads nowhere
// counts (the start then fails with ENOENT); a link to a directory does not.
bool ExistsAsNonDirectory(const std::string& candidate) {
  if (!candidate.empty() && candidate.back() == '/') return false;
  struct stat status;
  if (::lstat(candidate.c_str(), &status) != 0) return false;
  return S_ISLNK(status.st_mode) ? !IsDirectory(candidate.c_str()) : !S_ISDIR(status.st_mode);
}

bool QualifiesOnSearchPath(const std::string& candidate) {
  if (!candidate.empty() && candidate.back() == '/') return false;
  return IsExecutableFile(candidate.c_str());
}

}  // namespace

std::optional<std::string> ResolveHostPath(const std::string& path) {
  if (!path.empty() && path.front() == '/') return path;

  std::string inWorkingDirectory = JoinPath(CurrentDirectory(), path);
  if (ExistsAsNonDirectory(inWorkingDirectory)) return inWorkingDirectory;

  const char* searchPath = ::getenv("PATH");
  if (searchPath == nullptr) return std::nullopt;
  std::string_view rest(searchPath);
  while (!rest.empty()) {
    std::size_t colon = rest.find(':');
    std::string_view entry = rest.substr(0, colon);
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    // Empty entries do not stand for the working directory here.
    if (entry.empty()) continue;
    // A relative entry, and so the candidate, is taken against the working directory.
    std::string candidate = JoinPath(entry, path);
    if (QualifiesOnSearchPath(candidate)) return candidate;
  }
  return std::nullopt;
}

}  // namespace ombrelux::launcher

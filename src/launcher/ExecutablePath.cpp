#include "launcher/ExecutablePath.h"

#include <stdlib.h>
#include <sys/auxv.h>

namespace ombrelux::launcher {
namespace {

std::optional<std::string> RealPath(const char* name) {
  char* resolved = ::realpath(name, nullptr);
  if (resolved == nullptr) return std::nullopt;
  std::string path(resolved);
  ::free(resolved);
  return path;
}

std::optional<std::string> FindExecutablePath() {
  if (std::optional<std::string> path = RealPath("/proc/self/exe")) return path;
  // Without /proc, the name the launcher was executed by; a relative name
  // still resolves because the working directory never changes.
  const char* executedName = reinterpret_cast<const char*>(::getauxval(AT_EXECFN));
  if (executedName == nullptr) return std::nullopt;
  return RealPath(executedName);
}

}  // namespace

const std::optional<std::string>& GetExecutablePath() {
  static const std::optional<std::string> path = FindExecutablePath();
  return path;
}

const std::string& GetLauncherDirectory() {
  static const std::string directory = DirectoryOfExecutable(GetExecutablePath());
  return directory;
}

std::string DirectoryOfExecutable(const std::optional<std::string>& executablePath) {
  if (!executablePath) return std::string();
  std::string_view path = *executablePath;
  std::size_t lastSlash = path.rfind('/');
  // A canonical path always has a leading "/"; "/" alone stands for the root.
  std::string directory(lastSlash == std::string_view::npos || lastSlash == 0 ? "/" : path.substr(0, lastSlash));
  if (directory.back() != '/') directory.push_back('/');
  return directory;
}

}  // namespace ombrelux::launcher

#include <unistd.h>

#include <cstdlib>

#include "launcher/JoinPath.h"
#include "launcher/log/LauncherLog.h"

namespace ombrelux::launcher {

// An absolute XDG_CONFIG_HOME that cannot be read means no configuration
// directory at all: there is no fallback to the home directory's .config.
std::string LauncherLog::ResolveConfigurationDirectory() {
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  std::string candidate = configHome != nullptr && configHome[0] == '/'
                              ? std::string(configHome)
                              : JoinPath(ResolveHomeDirectory(), ".config");
  if (::access(candidate.c_str(), R_OK) != 0) return {};
  return candidate;
}

}  // namespace ombrelux::launcher

#include "launcher/JoinPath.h"
#include "launcher/log/LauncherLog.h"

namespace ombrelux::launcher {

// With no readable configuration directory this is the relative
// ORVA/logs/app, which CreateLogDirectory places below the working directory.
std::string LauncherLog::ResolveLogDirectory(std::string_view configurationDirectory) {
  return JoinPath(JoinPath(JoinPath(configurationDirectory, "ORVA"), "logs"), "app");
}

}  // namespace ombrelux::launcher

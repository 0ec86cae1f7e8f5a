#include "launcher/log/LauncherLog.h"
#include "launcher/log/OpenLogDirectory.h"

namespace ombrelux::launcher {

// Another launcher may create any level at the same moment: an existing
// level is accepted, and so is a link to a folder. Levels and links that
// belong to another user are not (OpenLogDirectory).
std::string LauncherLog::CreateLogDirectory(std::string_view logDirectory) {
  return OpenLogDirectory(logDirectory).path;
}

}  // namespace ombrelux::launcher

#include "launcher/JoinPath.h"
#include "launcher/SystemCalls.h"
#include "launcher/log/LauncherLog.h"
#include "launcher/log/NormalizePath.h"
#include "launcher/log/OpenLogDirectory.h"

namespace ombrelux::launcher {

// Another launcher may create any level at the same moment: an existing
// level is accepted, and so is a link to a folder. Levels that belong to
// another user are not (OpenLogDirectory).
std::string LauncherLog::CreateLogDirectory(std::string_view logDirectory) {
  std::string path = NormalizePath(!logDirectory.empty() && logDirectory.front() == '/'
                                       ? std::string(logDirectory)
                                       : JoinPath(CurrentDirectory(), logDirectory));
  OpenLogDirectory(path, LevelCreation::kCreateMissing);
  return path;
}

}  // namespace ombrelux::launcher

#include "launcher/log/LauncherLog.h"

namespace ombrelux::launcher {

// The folders are created before the file name is formed, so a date outside
// the locale's calendar still leaves them in place.
std::string LauncherLog::PrepareLogFilePath(const RecordInstant& recordInstant) {
  const std::string logDirectory = CreateLogDirectory(ResolveLogDirectory(ResolveConfigurationDirectory()));
  return GetLogFilePath(logDirectory, recordInstant);
}

}  // namespace ombrelux::launcher

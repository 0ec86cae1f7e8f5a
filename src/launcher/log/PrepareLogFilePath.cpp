#include "launcher/log/LauncherLog.h"
#include "launcher/log/OpenLogDirectory.h"

namespace ombrelux::launcher {

// The folders are created before the file name is formed, so a date outside
// the locale's calendar still leaves them in place. The log directory is
// created as CreateLogDirectory does, and kept open for the append.
LogFileLocation LauncherLog::PrepareLogFilePath(const RecordInstant& recordInstant) {
  OpenedLogDirectory logDirectory = OpenLogDirectory(ResolveLogDirectory(ResolveConfigurationDirectory()));
  return {GetLogFilePath(logDirectory.path, recordInstant), std::move(logDirectory.folder)};
}

}  // namespace ombrelux::launcher

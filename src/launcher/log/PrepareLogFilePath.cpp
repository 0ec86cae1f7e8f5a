#include "launcher/JoinPath.h"
#include "launcher/log/calendar/FileNameDate.h"
#include "launcher/log/LauncherLog.h"

namespace ombrelux::launcher {

// With no readable configuration directory this is the relative
// ORVA/logs/app, which CreateLogDirectory places below the working directory.
std::string LauncherLog::ResolveLogDirectory(std::string_view configurationDirectory) {
  return JoinPath(JoinPath(JoinPath(configurationDirectory, "ORVA"), "logs"), "app");
}

std::string LauncherLog::GetLogFilePath(std::string_view logDirectory, const RecordInstant& recordInstant) {
  return JoinPath(logDirectory, "app-" + FormatFileNameDate(LocalDayNumber(recordInstant)) + ".log");
}

// The folders are created before the file name is formed, so a date outside
// the locale's calendar still leaves them in place.
std::string LauncherLog::PrepareLogFilePath(const RecordInstant& recordInstant) {
  const std::string logDirectory = CreateLogDirectory(ResolveLogDirectory(ResolveConfigurationDirectory()));
  return GetLogFilePath(logDirectory, recordInstant);
}

}  // namespace ombrelux::launcher

#include "launcher/JoinPath.h"
#include "launcher/log/LauncherLog.h"
#include "launcher/log/calendar/FileNameDate.h"

namespace ombrelux::launcher {

// The day in the name is the local day of the record's own time stamp.
std::string LauncherLog::GetLogFilePath(std::string_view logDirectory, const RecordInstant& recordInstant) {
  return JoinPath(logDirectory, "app-" + FormatFileNameDate(LocalDayNumber(recordInstant)) + ".log");
}

}  // namespace ombrelux::launcher

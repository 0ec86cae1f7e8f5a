#include "launcher/log/AbsorbLogErrors.h"
#include "launcher/log/AppendRecord.h"
#include "launcher/log/LauncherLog.h"

namespace ombrelux::launcher {

// One instant per record: the file name's date and the line's time stamp
// come from it, so a record always lies in the file of the day it shows.
void LauncherLog::TryWrite(std::string_view message) {
  AbsorbLogErrors([&] {
    const RecordInstant instant = TakeRecordInstant();
    const LogFileLocation file = PrepareLogFilePath(instant);
    const std::string line = FormatLogLine(instant, message);
    AppendRecord(file.directory.Get(), file.path, line);
  });
}

}  // namespace ombrelux::launcher

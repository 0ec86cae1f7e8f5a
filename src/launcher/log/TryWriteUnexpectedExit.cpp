#include <string>

#include "launcher/log/LauncherLog.h"

namespace ombrelux::launcher {

void LauncherLog::TryWriteUnexpectedExit(int exitCode) {
  TryWrite("ORVA.Host exited unexpectedly. ExitCode=" + std::to_string(exitCode) + ".");
}

}  // namespace ombrelux::launcher

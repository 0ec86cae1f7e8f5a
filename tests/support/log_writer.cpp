// Writes one failure-log record with LauncherLog::TryWrite, as a launcher
// does. Usage: log_writer <message> [<barrier-fd>]. With a barrier, it first
// reads the descriptor until end of file, so that many writers started
// together append at the same moment.
#include <unistd.h>

#include <cstdlib>

#include "launcher/log/LauncherLog.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  if (argc > 2) {
    const int barrier = std::atoi(argv[2]);
    char byte;
    while (::read(barrier, &byte, 1) > 0) {
    }
  }
  ombrelux::launcher::LauncherLog::TryWrite(argv[1]);
  return 0;
}

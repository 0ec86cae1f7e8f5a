// Prints the time stamps of two record instants taken by this process, the
// second after TZ has been changed, each after the clock's seconds.
#include <time.h>

#include <cstdio>
#include <cstdlib>

#include "launcher/log/TimeStamp.h"

int main() {
  using namespace ombrelux::launcher;
  for (int i = 0; i < 2; ++i) {
    const RecordInstant instant = TakeRecordInstant();
    std::printf("%lld %s\n", static_cast<long long>((instant.utcTicks - kUnixEpochTicks) / kTicksPerSecond),
                FormatTimeStamp(instant).c_str());
    ::setenv("TZ", "Pacific/Kiritimati", 1);
  }
  return 0;
}

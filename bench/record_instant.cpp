// Takes the record instant as many times as the first argument says (default
// 1), so that a profiler can tell the first call, which looks up and reads
// the zone file, from the later ones.
#include <cstdio>
#include <cstdlib>

#include "launcher/log/RecordInstant.h"

int main(int argc, char** argv) {
  const long count = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1;
  long long sum = 0;
  for (long i = 0; i < count; ++i) {
    const ombrelux::launcher::RecordInstant instant = ombrelux::launcher::TakeRecordInstant();
    sum += instant.offsetMinutes;
  }
  std::printf("%lld\n", sum);
  return 0;
}

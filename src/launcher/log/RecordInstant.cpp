#include "launcher/log/RecordInstant.h"

#include <time.h>

#include "launcher/Errors.h"
#include "launcher/log/LocalZone.h"

namespace ombrelux::launcher {

namespace {
constexpr int64_t kMaxOffsetMinutes = 14 * 60;
// 9999-12-31T23:59:59.9999999 in ticks.
constexpr int64_t kLastLocalTicks = (DaysFromCivil(10000, 1, 1) - kFirstDayNumber) * kTicksPerDay - 1;
}  // namespace

RecordInstant MakeRecordInstant(int64_t utcTicks, int64_t offsetSeconds) {
  if (offsetSeconds % 60 != 0 || offsetSeconds < -kMaxOffsetMinutes * 60 || offsetSeconds > kMaxOffsetMinutes * 60) {
    throw ArgumentOutOfRangeError("The local offset from UTC is not a whole number of minutes within 14 hours.");
  }
  RecordInstant instant{utcTicks, static_cast<int32_t>(offsetSeconds / 60)};
  const int64_t local = LocalTicks(instant);
  if (local < 0 || local > kLastLocalTicks) {
    throw ArgumentOutOfRangeError("The local date and time lie outside the years 1 to 9999.");
  }
  return instant;
}

RecordInstant TakeRecordInstant() {
  timespec now{};
  int64_t unixSeconds = 0;
  int64_t utcTicks = kUnixEpochTicks;
  if (::clock_gettime(CLOCK_REALTIME, &now) == 0) {
    unixSeconds = now.tv_sec;
    utcTicks = kUnixEpochTicks + unixSeconds * kTicksPerSecond + now.tv_nsec / 100;
  }
  return MakeRecordInstant(utcTicks, LocalZoneOffsetSeconds(unixSeconds));
}

}  // namespace ombrelux::launcher

#include "launcher/log/RecordInstant.h"

#include <time.h>

#include "launcher/Errors.h"
#include "launcher/log/zone/LocalZone.h"

namespace ombrelux::launcher {

namespace {
constexpr int64_t kMaxOffsetMinutes = 14 * 60;
// 9999-12-31T23:59:59.9999999 in ticks.
constexpr int64_t kLastLocalTicks = (kLastDayNumber + 1 - kFirstDayNumber) * kTicksPerDay - 1;
// A clock reading more than a day outside those years is out of range whatever the offset.
constexpr int64_t kFirstUnixSecond = (kFirstDayNumber - 1) * 86'400;
constexpr int64_t kLastUnixSecond = (kLastDayNumber + 2) * 86'400;
}  // namespace

RecordInstant MakeRecordInstant(int64_t utcTicks, int64_t offsetSeconds) {
  // Seconds beyond whole minutes (local mean time of old zone data) are
  // dropped toward zero, as the system writes such an offset in hours and
  // minutes: +00:53:28 is +00:53, -04:56:02 is -04:56.
  const int64_t offsetMinutes = offsetSeconds / 60;
  if (offsetMinutes < -kMaxOffsetMinutes || offsetMinutes > kMaxOffsetMinutes) {
    throw ArgumentOutOfRangeError("The local offset from UTC is not within 14 hours.");
  }
  // Checked before adding, so that no tick count can overflow the sum.
  const int64_t offsetTicks = offsetMinutes * 60 * kTicksPerSecond;
  if (utcTicks < -offsetTicks || utcTicks > kLastLocalTicks - offsetTicks) {
    throw ArgumentOutOfRangeError("The local date and time lie outside the years 1 to 9999.");
  }
  return RecordInstant{utcTicks, static_cast<int32_t>(offsetMinutes)};
}

RecordInstant TakeRecordInstant() {
  timespec now{};
  int64_t unixSeconds = 0;
  int64_t utcTicks = kUnixEpochTicks;
  if (::clock_gettime(CLOCK_REALTIME, &now) == 0) {
    // Far outside the years 1 to 9999 the tick count would overflow.
    if (now.tv_sec < kFirstUnixSecond || now.tv_sec > kLastUnixSecond) {
      throw ArgumentOutOfRangeError("The local date and time lie outside the years 1 to 9999.");
    }
    unixSeconds = now.tv_sec;
    utcTicks = kUnixEpochTicks + unixSeconds * kTicksPerSecond + now.tv_nsec / 100;
  }
  return MakeRecordInstant(utcTicks, LocalZoneOffsetSeconds(unixSeconds));
}

}  // namespace ombrelux::launcher

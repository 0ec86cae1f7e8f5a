#pragma once

#include <cstdint>

#include "launcher/log/calendar/CivilDays.h"

namespace ombrelux::launcher {

inline constexpr int64_t kTicksPerSecond = 10'000'000;  // 100-nanosecond units
inline constexpr int64_t kTicksPerDay = kTicksPerSecond * 86'400;
// 1970-01-01T00:00:00 UTC counted in ticks from 0001-01-01T00:00:00 UTC.
inline constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

// The moment of one log record: taken once, and both the time stamp and the
// file-name date are formed from it, so a record always lies in the file of
// the local day its time stamp shows.
struct RecordInstant {
  int64_t utcTicks;       // since 0001-01-01T00:00:00 UTC
  int32_t offsetMinutes;  // local offset from UTC, east positive, -840 to 840
};

// Reads the real-time clock once and finds the local offset at that moment.
// Throws InvalidArgumentError when the offset or the local date and time are
// outside what a time stamp can show.
RecordInstant TakeRecordInstant();

// Builds a record instant from a UTC tick count and the zone's offset in
// seconds at that moment: the offset is cut to whole minutes toward zero,
// then checked as TakeRecordInstant does.
RecordInstant MakeRecordInstant(int64_t utcTicks, int64_t offsetSeconds);

// Local date and time in ticks since 0001-01-01T00:00:00.
inline int64_t LocalTicks(const RecordInstant& instant) {
  return instant.utcTicks + int64_t{instant.offsetMinutes} * 60 * kTicksPerSecond;
}

// The local date as a serial day number (days since 1970-01-01).
inline int64_t LocalDayNumber(const RecordInstant& instant) {
  return LocalTicks(instant) / kTicksPerDay + kFirstDayNumber;
}

}  // namespace ombrelux::launcher

#pragma once

// Ticks since 0001-01-01T00:00:00 UTC of a proleptic Gregorian date and
// time, for writing test instants the way people read them.
#include <cstdint>

#include "launcher/log/calendar/CivilDays.h"
#include "launcher/log/RecordInstant.h"

namespace ombrelux::launcher {

inline int64_t UtcTicks(int64_t year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                        int64_t fraction = 0) {
  return (DaysFromCivil(year, month, day) - kFirstDayNumber) * kTicksPerDay +
         ((hour * 60 + minute) * 60 + second) * kTicksPerSecond + fraction;
}

}  // namespace ombrelux::launcher

#pragma once

#include <cstdint>
#include <optional>

#include "launcher/log/calendar/CalendarDate.h"

namespace ombrelux::launcher {

// The date of a serial day number (days since 1970-01-01) in the tabular Hijri calendar (leap year when (11y + 14) mod 30 < 11; 1 Muharram 1 is 0622-07-18); supported from 0622-07-18 to 9999-12-31.
// Empty outside the supported range.
std::optional<CalendarDate> HijriDateFromDays(int64_t dayNumber);

}  // namespace ombrelux::launcher

#pragma once

#include <cstdint>
#include <optional>

#include "launcher/log/calendar/CalendarDate.h"

namespace ombrelux::launcher {

// The date of a serial day number (days since 1970-01-01) in the arithmetic Hebrew calendar, months counted from Tishri as 1 in the order they occur that year; supported from 1583-01-01 to 2239-09-29.
// Empty outside the supported range.
std::optional<CalendarDate> HebrewDateFromDays(int64_t dayNumber);

}  // namespace ombrelux::launcher

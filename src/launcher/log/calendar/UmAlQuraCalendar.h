#pragma once

#include <cstdint>
#include <optional>

#include "launcher/log/calendar/CalendarDate.h"

namespace ombrelux::launcher {

// The date of a serial day number (days since 1970-01-01) in the Saudi Um al-Qura calendar, Hijri years 1318 to 1500 (1900-04-30 to 2077-11-16).
// Empty outside the supported range.
std::optional<CalendarDate> UmAlQuraDateFromDays(int64_t dayNumber);

}  // namespace ombrelux::launcher

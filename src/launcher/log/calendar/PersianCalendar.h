#pragma once

#include <cstdint>
#include <optional>

#include "launcher/log/calendar/CalendarDate.h"

namespace ombrelux::launcher {

// The date of a serial day number (days since 1970-01-01) in the astronomical Persian (Solar Hijri) calendar, years starting on the day of the March equinox as seen at apparent noon at 52.5 degrees east; supported from 0622-03-22.
// Empty outside the supported range.
std::optional<CalendarDate> PersianDateFromDays(int64_t dayNumber);

}  // namespace ombrelux::launcher

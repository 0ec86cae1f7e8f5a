#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "launcher/log/calendar/CalendarDate.h"
#include "launcher/log/calendar/CalendarSystem.h"

namespace ombrelux::launcher {

// The date of a serial day number (days since 1970-01-01) in the given
// calendar; japaneseEraStartDays serve the Japanese calendar only (see
// JapaneseDateFromDays). Empty outside the calendar's supported range, which
// never reaches beyond 0001-01-01 to 9999-12-31.
std::optional<CalendarDate> ConvertToCalendar(CalendarSystem calendar, int64_t dayNumber,
                                              std::span<const int64_t> japaneseEraStartDays);

}  // namespace ombrelux::launcher

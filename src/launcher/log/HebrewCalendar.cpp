#include "launcher/log/HebrewCalendar.h"

namespace ombrelux::launcher {

// Placeholder until the calendar lands: no day is supported yet.
std::optional<CalendarDate> HebrewDateFromDays(int64_t) { return std::nullopt; }

}  // namespace ombrelux::launcher

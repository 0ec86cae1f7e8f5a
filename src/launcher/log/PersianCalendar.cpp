#include "launcher/log/PersianCalendar.h"

namespace ombrelux::launcher {

// Placeholder until the calendar lands: no day is supported yet.
std::optional<CalendarDate> PersianDateFromDays(int64_t) { return std::nullopt; }

}  // namespace ombrelux::launcher

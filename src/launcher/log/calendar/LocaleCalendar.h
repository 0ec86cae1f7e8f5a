#pragma once

#include "launcher/log/calendar/CalendarSystem.h"

namespace ombrelux::launcher {

// The calendar the user's locale prefers, as ICU sees it, chosen on the first
// call and kept for the rest of the process. Gregorian when ICU cannot be
// opened, does not know the locale or lists no calendar of ours.
CalendarSystem SelectLocaleCalendar();

}  // namespace ombrelux::launcher

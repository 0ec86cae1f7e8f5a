#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "launcher/log/calendar/CalendarDate.h"
#include "launcher/log/calendar/CalendarSystem.h"
#include "launcher/log/RecordInstant.h"

namespace ombrelux::launcher {

// The record instant's local date as "yyyy-MM-dd" in the calendar that the
// user's locale prefers. Throws ArgumentOutOfRangeError when the date lies
// outside the range of that calendar.
std::string FormatFileNameDate(const RecordInstant& instant);

// The same for a serial day number in a given calendar; japaneseEraStartDays
// serve the Japanese calendar only.
std::string FormatFileNameDate(FileNameCalendar calendar, int64_t dayNumber,
                               std::span<const int64_t> japaneseEraStartDays);

// Year, month and day joined by "-": ASCII digits, zero-padded to four digits
// for the year (two in the Japanese and Taiwan calendars) and two for month
// and day, longer numbers in full; Hebrew numerals in the Hebrew calendar.
std::string WriteFileNameDate(FileNameCalendar calendar, const CalendarDate& date);

}  // namespace ombrelux::launcher

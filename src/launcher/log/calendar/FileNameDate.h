#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "launcher/log/calendar/CalendarDate.h"
#include "launcher/log/calendar/CalendarSystem.h"

// The date in the log file's name, in three steps: SelectLocaleCalendar
// selects the calendar, ConvertToCalendar converts the day into it, and
// WriteCalendarDate writes the result.
namespace ombrelux::launcher {

// A local date, given as a serial day number (days since 1970-01-01), as
// "yyyy-MM-dd" in the calendar that the user's locale prefers. Throws
// ArgumentOutOfRangeError when the date lies outside that calendar's range.
std::string FormatFileNameDate(int64_t localDayNumber);

// The same in a given calendar: converts, then writes. japaneseEraStartDays
// serve the Japanese calendar only.
std::string FormatCalendarDate(CalendarSystem calendar, int64_t dayNumber,
                               std::span<const int64_t> japaneseEraStartDays);

// Year, month and day joined by "-": ASCII digits, zero-padded to four digits
// for the year (two in the Japanese and Taiwan calendars) and two for month
// and day, longer numbers in full; Hebrew numerals in the Hebrew calendar.
std::string WriteCalendarDate(CalendarSystem calendar, const CalendarDate& date);

}  // namespace ombrelux::launcher

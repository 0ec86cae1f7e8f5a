#pragma once

#include <cstdint>

namespace ombrelux::launcher {

// A date in any of the calendars, the proleptic Gregorian one included: year,
// month of the year counted from 1, day of the month counted from 1.
struct CalendarDate {
  int64_t year;
  int month;
  int day;
  friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

}  // namespace ombrelux::launcher

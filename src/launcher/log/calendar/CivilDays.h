#pragma once

#include <cstdint>

#include "launcher/log/calendar/CalendarDate.h"

// Proleptic Gregorian dates and a serial day number: days since 1970-01-01.
// Every calendar of the file-name date converts from this one day number.
namespace ombrelux::launcher {

// Valid for any year that fits comfortably in 64 bits.
constexpr int64_t DaysFromCivil(int64_t year, int month, int day) {
  year -= month <= 2;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yearOfEra = year - era * 400;                         // [0, 399]
  const int64_t monthFromMarch = month > 2 ? month - 3 : month + 9;   // [0, 11]
  const int64_t dayOfYear = (153 * monthFromMarch + 2) / 5 + day - 1;  // [0, 365]
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;  // [0, 146096]
  return era * 146097 + dayOfEra - 719468;
}

constexpr CalendarDate CivilFromDays(int64_t days) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t dayOfEra = days - era * 146097;                                                    // [0, 146096]
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;  // [0, 399]
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);        // [0, 365]
  const int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;                                        // [0, 11]
  const int day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);                // [1, 31]
  const int month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);  // [1, 12]
  return CalendarDate{yearOfEra + era * 400 + (month <= 2), month, day};
}

// The days a record can fall on, 0001-01-01 to 9999-12-31, as serial day numbers.
inline constexpr int64_t kFirstDayNumber = DaysFromCivil(1, 1, 1);
inline constexpr int64_t kLastDayNumber = DaysFromCivil(9999, 12, 31);

constexpr bool IsGregorianLeapYear(int64_t year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

}  // namespace ombrelux::launcher

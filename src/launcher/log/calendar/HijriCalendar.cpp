#include "launcher/log/calendar/HijriCalendar.h"

#include "launcher/log/calendar/CivilDays.h"

namespace ombrelux::launcher {
namespace {

constexpr int64_t kEpochDay = DaysFromCivil(622, 7, 18);  // 1 Muharram 1

// Days from the epoch to 1 Muharram of `year`: 354 days a year, plus one for
// each leap year before it, 11 in every 30.
constexpr int64_t YearStart(int64_t year) { return (year - 1) * 354 + (11 * year + 3) / 30; }

// Days from 1 Muharram to the first of `month`: 29 a month, plus one for each
// 30-day (odd) month before it.
constexpr int MonthStart(int month) { return 29 * (month - 1) + (6 * month - 1) / 11; }

}  // namespace

std::optional<CalendarDate> HijriDateFromDays(int64_t dayNumber) {
  if (dayNumber < kEpochDay || dayNumber > kLastDayNumber) return std::nullopt;
  const int64_t days = dayNumber - kEpochDay;                          // [0, 3'425'045]
  const int64_t year = (30 * days + 10'646) / 10'631;                   // 10631 days in 30 years; [1, 9666]
  const int dayOfYear = static_cast<int>(days - YearStart(year));       // [0, 354]
  const int month = (11 * dayOfYear + 330) / 325;                       // [1, 12]
  return CalendarDate{year, month, dayOfYear - MonthStart(month) + 1};  // day [1, 30]
}

}  // namespace ombrelux::launcher

#include "launcher/log/calendar/JapaneseCalendar.h"

#include <algorithm>

namespace ombrelux::launcher {

std::optional<CalendarDate> JapaneseDateFromDays(int64_t dayNumber, std::span<const int64_t> eraStartDays) {
  if (eraStartDays.empty() || dayNumber < eraStartDays.front()) return std::nullopt;
  // The era that holds the day is the last one to begin on or before it.
  const int64_t eraStart = *(std::upper_bound(eraStartDays.begin(), eraStartDays.end(), dayNumber) - 1);
  const CalendarDate date = CivilFromDays(dayNumber);
  return CalendarDate{date.year - CivilFromDays(eraStart).year + 1, date.month, date.day};
}

}  // namespace ombrelux::launcher

#include "launcher/log/calendar/HebrewCalendar.h"

#include "launcher/log/calendar/CivilDays.h"

namespace ombrelux::launcher {
namespace {

constexpr int64_t kFirstSupportedDay = DaysFromCivil(1583, 1, 1);
constexpr int64_t kLastSupportedDay = DaysFromCivil(2239, 9, 29);

// 1 Tishri of year 1 (7 October 3761 BCE in the Julian calendar) as a serial
// day number; every new year is counted in days from it.
constexpr int64_t kEpochDay = DaysFromCivil(-3760, 9, 7);

constexpr int64_t kPartsPerDay = 25'920;  // 24 hours of 1080 parts
// A mean lunar month is 29 days 12 hours 793 parts; these are the parts
// beyond the 29 whole days.
constexpr int64_t kMonthExcessParts = 13'753;
// The first molad, 5 hours 204 parts into the epoch's day (a Monday, counted
// from the evening before), moved on by the 6 hours that turn "molad at or
// after noon" into "molad on the next day".
constexpr int64_t kFirstMoladParts = 12'084;

constexpr bool IsLeapYear(int64_t year) { return (7 * year + 1) % 19 < 7; }

// Days from the epoch to the molad of Tishri of `year`, with the molad-at-noon
// rule and the rule that 1 Tishri never falls on a Sunday, Wednesday or Friday.
constexpr int64_t MoladDays(int64_t year) {
  const int64_t monthsElapsed = (235 * year - 234) / 19;  // 19-year cycles of 235 months
  const int64_t partsElapsed = kFirstMoladParts + kMonthExcessParts * monthsElapsed;
  const int64_t days = 29 * monthsElapsed + partsElapsed / kPartsPerDay;
  return (3 * (days + 1)) % 7 < 3 ? days + 1 : days;  // true when `days` falls on a Sunday, Wednesday or Friday
}

// 1 Tishri of `year` as a serial day number. The two remaining postponements
// keep every year's length within 353-355 or 383-385 days: a common year
// would otherwise reach 356 days, or a year after a leap year shrink to 382.
constexpr int64_t NewYearDay(int64_t year) {
  const int64_t previous = MoladDays(year - 1);
  const int64_t current = MoladDays(year);
  const int64_t next = MoladDays(year + 1);
  const int64_t postponement = next - current == 356 ? 2 : current - previous == 382 ? 1 : 0;
  return kEpochDay + current + postponement;
}

// Month lengths, months counted from Tishri in the order of the year: the
// lengths of Heshvan and Kislev follow from the year's length; a leap year
// inserts Adar I (30 days) before Adar, which is then Adar II.
constexpr int MonthLength(int month, int64_t yearLength, bool leap) {
  if (month == 2) return yearLength % 10 == 5 ? 30 : 29;  // Heshvan: long in a 355 or 385 day year
  if (month == 3) return yearLength % 10 == 3 ? 29 : 30;  // Kislev: short in a 353 or 383 day year
  if (leap && month == 6) return 30;                      // Adar I
  if (leap && month > 6) --month;                         // from Adar II on, as in a common year
  return month % 2 == 1 ? 30 : 29;
}

}  // namespace

std::optional<CalendarDate> HebrewDateFromDays(int64_t dayNumber) {
  if (dayNumber < kFirstSupportedDay || dayNumber > kLastSupportedDay) return std::nullopt;
  // The mean year is 35975351/98496 days; a leap month or a postponement
  // may put the estimate one year off either way.
  int64_t year = (dayNumber - kEpochDay) * 98'496 / 35'975'351 + 1;  // [5342, 6000]
  int64_t yearStart = NewYearDay(year);
  int64_t nextYearStart = NewYearDay(year + 1);
  if (yearStart > dayNumber) {
    nextYearStart = yearStart;
    yearStart = NewYearDay(--year);
  } else if (nextYearStart <= dayNumber) {
    yearStart = nextYearStart;
    nextYearStart = NewYearDay(++year + 1);
  }
  const int64_t yearLength = nextYearStart - yearStart;  // 353-355 or 383-385
  const bool leap = IsLeapYear(year);
  int day = static_cast<int>(dayNumber - yearStart);  // [0, yearLength - 1]
  int month = 1;
  while (day >= MonthLength(month, yearLength, leap)) {
    day -= MonthLength(month, yearLength, leap);
    ++month;  // [1, 13]
  }
  return CalendarDate{year, month, day + 1};
}

}  // namespace ombrelux::launcher

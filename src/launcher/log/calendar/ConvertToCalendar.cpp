/*
 * Turns a serial day number into a date in one of the supported calendars. After the shared range
 * check, Gregorian, Buddhist, Dangi and Taiwan dates reuse the civil date with a fixed year
 * offset. The other calendars go to their own converters, and the Japanese one is given the
 * caller's era start days.
 */
#include "launcher/log/calendar/ConvertToCalendar.h"

#include "launcher/log/calendar/CivilDays.h"
#include "launcher/log/calendar/HebrewCalendar.h"
#include "launcher/log/calendar/HijriCalendar.h"
#include "launcher/log/calendar/JapaneseCalendar.h"
#include "launcher/log/calendar/PersianCalendar.h"
#include "launcher/log/calendar/UmAlQuraCalendar.h"

namespace ombrelux::launcher {

namespace {

// Taiwan year 1 begins here; earlier days would give years of 0 or below, so kRoc rejects them.
constexpr int64_t kFirstRocDay = DaysFromCivil(1912, 1, 1);

// The calendars that differ from the Gregorian one in their year count only.
CalendarDate GregorianWithYearShift(int64_t dayNumber, int64_t yearShift) {
  CalendarDate date = CivilFromDays(dayNumber);
  date.year += yearShift;
  return date;
}

}  // namespace

std::optional<CalendarDate> ConvertToCalendar(CalendarSystem calendar, int64_t dayNumber,
                                              std::span<const int64_t> japaneseEraStartDays) {
  if (dayNumber < kFirstDayNumber || dayNumber > kLastDayNumber) return std::nullopt;
  switch (calendar) {
    case CalendarSystem::kGregorian:
      return GregorianWithYearShift(dayNumber, 0);
    case CalendarSystem::kBuddhist:
      // A day in Gregorian 2024 gives Buddhist year 2567 (2024 + 543), with month and day
      // unchanged.
      return GregorianWithYearShift(dayNumber, 543);
    case CalendarSystem::kDangi:
      return GregorianWithYearShift(dayNumber, 2333);
    case CalendarSystem::kRoc:
      if (dayNumber < kFirstRocDay) return std::nullopt;
      return GregorianWithYearShift(dayNumber, -1911);
    case CalendarSystem::kJapanese:
      return JapaneseDateFromDays(dayNumber, japaneseEraStartDays);
    case CalendarSystem::kPersian:
      return PersianDateFromDays(dayNumber);
    case CalendarSystem::kUmAlQura:
      return UmAlQuraDateFromDays(dayNumber);
    case CalendarSystem::kHijri:
      return HijriDateFromDays(dayNumber);
    case CalendarSystem::kHebrew:
      return HebrewDateFromDays(dayNumber);
  }
  // Reached only for a value outside the listed enumerators, which gets no date.
  return std::nullopt;
}

}  // namespace ombrelux::launcher
